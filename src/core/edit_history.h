// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/texts.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace radio {

// What a step of the history is called in the Edit menu ("Undo Batch Edit", "撤销信道批量编辑").
// Labels are built at run time ("Edit Channel 12"), so a label owns its two texts.
struct StepLabel {
    std::string english;
    std::string chinese;
    const std::string& in(int lang) const {
        return pick<const std::string&>(lang, english, chinese);
    }
    friend bool operator==(const StepLabel&, const StepLabel&) = default;
};

// The changes of the image, step by step, for Undo and Redo. A step keeps only the bytes it
// changed (their values before and after, in runs), so a typed cell costs a few dozen bytes
// and even a whole read from the radio only twice the image. Whatever changed the image
// between two steps belongs to the later one.
class EditHistory {
public:
    // At least this many of the latest steps are kept; older ones go first when the history
    // grows past the byte budget.
    static constexpr std::size_t KeptSteps = 1000;
    static constexpr std::size_t ByteBudget = 8u << 20;

    // Starts afresh from image: no steps, and image is what the next step is measured from.
    void start(const RadioImage::Bytes& image);
    bool started() const { return started_; }
    // Records as one step whatever differs in image from the image the history last saw
    // (after start, the latest step, Undo or Redo); false, and nothing recorded, when nothing
    // does. Steps that had been undone are dropped: a new change starts a new branch.
    bool record(const StepLabel& label, const RadioImage::Bytes& image);

    bool canUndo() const { return applied_ > 0; }
    bool canRedo() const { return applied_ < steps_.size(); }
    // The label of the step Undo (Redo) would take back (do again); nullptr when there is none.
    const StepLabel* undoLabel() const;
    const StepLabel* redoLabel() const;

    // Puts the bytes of the latest step back as they were before it (Undo), or as they were
    // after the step Undo last took back (Redo). False when there is nothing to do.
    bool undo(RadioImage& image);
    bool redo(RadioImage& image);

    std::size_t stepCount() const { return steps_.size(); }
    // The bytes the steps take (changed values and run headers), for the budget.
    std::size_t bytesUsed() const { return bytesUsed_; }

private:
    struct Run {
        std::uint16_t address;
        std::uint16_t length;
    };
    struct Step {
        StepLabel label;
        std::vector<Run> runs;
        std::vector<std::uint8_t> before; // the runs' bytes, one after the other
        std::vector<std::uint8_t> after;
        std::size_t cost() const;
    };
    static void put(RadioImage& image, const Step& step, const std::vector<std::uint8_t>& values);
    void trim();

    std::deque<Step> steps_;
    std::size_t applied_ = 0; // steps_[0, applied_) are in the image
    std::size_t bytesUsed_ = 0;
    RadioImage::Bytes seen_{};
    bool started_ = false;
};

} // namespace radio
