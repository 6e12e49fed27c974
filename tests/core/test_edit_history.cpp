// SPDX-License-Identifier: GPL-3.0-or-later
// The history of image changes: steps as byte differences, Undo and Redo, labels, the branch
// a new change drops, and the limits of what is kept.
#include "core/app_state.h"
#include "core/edit_history.h"
#include "support/image_fixture.h"

#include <QTest>

#include <random>
#include <stdexcept>

using namespace radio;

namespace {

// Byte a holds a*7 cut to 8 bits, so neighbours differ; byte 0x50 holds 0x30, which makes the
// later write of 0x12 a real change.
RadioImage patterned() {
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>(a * 7));
    }
    return image;
}

// Each label holds two texts; in(1) gives the second, as the check on Batch shows.
const StepLabel Typing{"Edit Channel 5", "编辑信道5"};
const StepLabel Batch{"Batch Edit", "信道批量编辑"};

} // namespace

class TestEditHistory : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoWalkTheSteps() {
        AppState state;
        fixtureImage(state) = patterned();
        // startHistory takes the image as it stands as the base that the first Undo returns to.
        state.startHistory();
        const RadioImage original = state.image();
        QVERIFY(!state.history.canUndo());
        QCOMPARE(state.history.undoLabel(), nullptr);

        // edit runs the change on the image and records what differs as one step under the label.
        state.edit(Typing, [&](RadioImage& image) { image.set(0x50, 0x12); });
        const RadioImage afterTyping = state.image();
        state.edit(Batch, [&](RadioImage& image) {
            // One step with changes far apart: 3000 bytes from 0x100 and a single byte at the far
            // end.
            image.fill(0x100, 3000, 0xAB);
            image.set(0x1FFF, 0x01); // the last byte, far from the rest
        });
        const RadioImage afterBatch = state.image();
        QCOMPARE(*state.history.undoLabel(), Batch);
        QCOMPARE(state.history.undoLabel()->in(1), std::string("信道批量编辑"));

        QVERIFY(state.undo());
        QVERIFY(state.image() == afterTyping);
        QCOMPARE(*state.history.redoLabel(), Batch);
        QCOMPARE(*state.history.undoLabel(), Typing);
        QVERIFY(state.undo());
        QVERIFY(state.image() == original);
        // Undo with nothing left returns false and leaves the image alone.
        QVERIFY(!state.undo());
        QVERIFY(state.image() == original);

        QVERIFY(state.redo());
        QVERIFY(state.redo());
        QVERIFY(state.image() == afterBatch);
        QVERIFY(!state.redo());
    }

    void aNewChangeDropsTheUndoneSteps() {
        AppState state;
        state.startHistory();
        state.edit(Typing, [&](RadioImage& image) { image.set(1, 1); });
        state.edit(Batch, [&](RadioImage& image) { image.set(2, 2); });
        QVERIFY(state.undo());
        // The new step drops the undone Batch step, leaving two: the first Typing and this one.
        state.edit(Typing, [&](RadioImage& image) { image.set(3, 3); });
        QVERIFY(!state.history.canRedo());
        QCOMPARE(state.history.stepCount(), std::size_t(2));
        QVERIFY(state.undo());
        QVERIFY(state.undo());
        // Byte 2 was never set again after the undo, and the two undos clear bytes 3 and 1.
        QCOMPARE(state.image().at(1), std::uint8_t(0));
        QCOMPARE(state.image().at(2), std::uint8_t(0));
        QCOMPARE(state.image().at(3), std::uint8_t(0));
    }

    void nothingChangedIsNoStep() {
        AppState state;
        state.startHistory();
        int told = 0;
        state.historyChanged = [&] { ++told; };
        // Writing the value already there changes no byte, so no step is made and historyChanged
        // is not called.
        state.edit(Typing, [&](RadioImage& image) { image.set(9, state.image().at(9)); });
        QVERIFY(!state.history.canUndo());
        QCOMPARE(told, 0);
        state.edit(Typing, [&](RadioImage& image) { image.set(9, 4); });
        QCOMPARE(told, 1);
    }

    void aFailedChangeKeepsWhatItWrote() {
        AppState state;
        state.startHistory();
        // The exception leaves edit, yet the byte set before the throw stays and is recorded, so
        // Undo has a step to take back.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, state.edit(Typing, [&](RadioImage& image) {
            image.set(5, 5);
            throw std::runtime_error("half-way");
        }));
        QVERIFY(state.undo());
        QCOMPARE(state.image().at(5), std::uint8_t(0));
    }

    void changesMadeOutsideAStepBelongToTheNextOne() {
        // A read leaves the radio's blocks in the image; recording afterwards makes one step.
        AppState state;
        fixtureImage(state) = patterned();
        state.startHistory();
        const RadioImage before = state.image();
        RadioImage radio;
        radio.fill(0, RadioImage::Size, 0x3C);
        for (int k = 0; k < RadioImage::RecordCount; ++k) {
            // storeReadBlock writes each block outside any edit; recordStep then folds every
            // difference since the last step into one.
            state.storeReadBlock(k, radio.record(k));
        }
        state.recordStep({"Read from Radio", "从对讲机读取"});
        QVERIFY(state.undo());
        QVERIFY(state.image() == before);
        QVERIFY(state.redo());
        QCOMPARE(state.image().at(0x1234), std::uint8_t(0x3C));
    }

    void startingAfreshForgetsEverything() {
        AppState state;
        state.startHistory();
        state.edit(Typing, [&](RadioImage& image) { image.set(1, 1); });
        QVERIFY(state.undo());
        fixtureImage(state).set(7, 7); // a newly loaded image
        // Starting again on a new image drops all steps and the memory they held.
        state.startHistory();
        QVERIFY(!state.history.canUndo());
        QVERIFY(!state.history.canRedo());
        QCOMPARE(state.history.bytesUsed(), std::size_t(0));
    }

    void keepsTheLatestThousandStepsInLittleMemory() {
        AppState state;
        state.startHistory();
        // A fixed seed makes every run draw the same addresses and values.
        std::mt19937 random(7);
        std::vector<RadioImage> images{state.image()};
        // Typed cells and batch fills over many channels, alternately.
        const std::size_t steps = EditHistory::KeptSteps + 200;
        for (std::size_t i = 0; i < steps; ++i) {
            state.edit(Typing, [&](RadioImage& image) {
                const std::size_t first = random() % 3200;
                // Odd steps write 3184 bytes, even ones 4; the highest address written is 3199 +
                // 3183 = 6382.
                const std::size_t count = i % 2 ? 3184 : 4;
                for (std::size_t a = first; a < first + count; ++a) {
                    image.set(a, static_cast<std::uint8_t>(random()));
                }
            });
            // images[0] is the start and images[i + 1] the image after step i, so after k undos
            // the image is images[steps - k].
            images.push_back(state.image());
        }
        QCOMPARE(state.history.stepCount(), EditHistory::KeptSteps);
        // 5u << 20 is 5,242,880 bytes.
        QVERIFY2(state.history.bytesUsed() < 5u << 20,
                 qPrintable(QString::number(state.history.bytesUsed())));
        for (std::size_t k = 1; k <= EditHistory::KeptSteps; ++k) {
            QVERIFY(state.undo());
            QVERIFY(state.image() == images[steps - k]);
        }
        // The 200 oldest steps were dropped, so the undo after KeptSteps of them fails.
        QVERIFY(!state.undo());
    }

    void theBudgetDropsOldStepsOfWholeImages() {
        // Steps the size of the whole image: the oldest go once the budget is reached, the
        // latest always stay.
        EditHistory history;
        RadioImage image;
        // EditHistory is used here on its own: start takes the base bytes and record returns true
        // when it makes a step.
        history.start(image.bytes());
        for (int i = 0; i < 1000; ++i) {
            // Each step rewrites every byte, alternating 0x55 and 0xAA.
            image.fill(0, RadioImage::Size, static_cast<std::uint8_t>(i % 2 ? 0x55 : 0xAA));
            QVERIFY(history.record(Batch, image.bytes()));
        }
        QVERIFY(history.bytesUsed() <= EditHistory::ByteBudget);
        QVERIFY(history.stepCount() >= 400);
        QVERIFY(history.undo(image));
        // The last step, i = 999, wrote 0x55; undoing it gives back the 0xAA of i = 998.
        QCOMPARE(image.at(0), std::uint8_t(0xAA));
    }
};

QTEST_APPLESS_MAIN(TestEditHistory)
#include "test_edit_history.moc"
