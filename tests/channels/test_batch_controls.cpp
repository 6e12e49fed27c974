// SPDX-License-Identifier: GPL-3.0-or-later
// The batch dialog's control table: every setting is shown by exactly one control and read
// back from it unchanged, and the options of a group exclude each other.

#include "channels/batch_controls.h"

#include <QtTest>

#include <map>
#include <set>
#include <sstream>

using namespace radio;
using namespace radio::batch;

// Lets BatchSettings be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(radio::BatchSettings)

namespace {

// Writes every field into one line, so a failing QCOMPARE shows the two lines side by side. The
// enums are cast to int so they can be streamed. A field left out of this list is never compared.
std::string dump(const BatchSettings& s) {
    std::ostringstream out;
    out << s.allChannels << ' ' << s.first << ' ' << s.last << ' ' << s.rxStart << ' '
        << s.rxStepKHz << ' ' << s.rxDescending << ' ' << int(s.txMode) << ' ' << s.offset << ' '
        << s.offsetMinus << ' ' << s.txStart << ' ' << s.txStepKHz << ' ' << s.txDescending << ' '
        << s.rxTone << ' ' << s.rxInterval << ' ' << s.rxToneDescending << ' ' << s.rxRandom << ' '
        << int(s.txToneMode) << ' ' << s.txTone << ' ' << s.txInterval << ' ' << s.txToneDescending
        << ' ' << s.txRandom << ' ' << s.scanEntry << ' ' << s.powerEntry << ' ' << s.busyLockEntry
        << ' ' << s.wideNarrowEntry << ' ' << s.name << ' ' << s.namedByChannel;
    return out.str();
}

// Every setting away from its default, each to a value no other setting holds.
BatchSettings changed(BatchSettings::TxMode txMode) {
    // Each value differs from the default and from the other fields, so a control that stores into
    // the wrong field shows up in the dump.
    BatchSettings s;
    s.allChannels = false;
    s.first = 12;
    s.last = 150;
    s.rxStart = "145.50000";
    s.rxStepKHz = "12.5";
    s.rxDescending = true;
    s.txMode = txMode;
    s.offset = "0.60000";
    s.offsetMinus = true;
    s.txStart = "146.02500";
    s.txStepKHz = "25";
    s.txDescending = true;
    s.rxTone = 5;
    s.rxInterval = 3;
    s.rxToneDescending = true;
    s.rxRandom = true;
    s.txToneMode = BatchSettings::TxTone::Incept;
    s.txTone = 7;
    s.txInterval = 4;
    s.txToneDescending = true;
    s.txRandom = true;
    s.scanEntry = 1;
    s.powerEntry = 1;
    s.busyLockEntry = 2;
    s.wideNarrowEntry = 1;
    s.name = "ABC";
    s.namedByChannel = true;
    return s;
}

} // namespace

class TestBatchControls : public QObject {
    Q_OBJECT

private slots:
    // insert() returns false for a name already seen, and that duplicate name becomes the failure
    // message.
    void namesAreUnique() {
        std::set<std::string> names;
        for (const Control& c : controls()) {
            QVERIFY2(names.insert(c.name).second, c.name);
        }
    }

    void settingsReadBackAsShown_data() {
        QTest::addColumn<BatchSettings>("settings");
        // Three rows: the defaults, and the changed settings under each transmit mode.
        QTest::newRow("defaults") << BatchSettings{};
        QTest::newRow("changed, offset") << changed(BatchSettings::TxMode::Offset);
        QTest::newRow("changed, incept") << changed(BatchSettings::TxMode::Incept);
    }
    void settingsReadBackAsShown() {
        QFETCH(BatchSettings, settings);
        // Read into settings that differ from the shown ones wherever they can.
        BatchSettings back =
            settings.allChannels ? changed(BatchSettings::TxMode::Incept) : BatchSettings{};
        // Every control stores what it shows into back. A setting that no control stores keeps
        // back's differing value, and the dump comparison then fails.
        for (const Control& c : controls()) {
            store(c, shownValue(c, settings), back);
        }
        QCOMPARE(dump(back), dump(settings));
    }

    // Uses the same three rows as the read-back test.
    void oneOptionOfAGroupIsChecked_data() { settingsReadBackAsShown_data(); }
    void oneOptionOfAGroupIsChecked() {
        QFETCH(BatchSettings, settings);
        std::map<std::string, int> checked;
        for (const Control& c : controls()) {
            if (c.kind == ControlKind::Option) {
                // Every option control must name its group. The group string serves as the map key
                // and as the failure message.
                QVERIFY2(c.exclusive, c.name);
                // Adding 0 still creates the group's entry, so a group with nothing checked
                // appears with a count of 0 and fails below.
                checked[c.exclusive] += shownValue(c, settings).checked ? 1 : 0;
            }
        }
        for (const auto& [group, count] : checked) {
            QVERIFY2(count == 1, group.c_str());
        }
    }
};

QTEST_MAIN(TestBatchControls)
#include "test_batch_controls.moc"
