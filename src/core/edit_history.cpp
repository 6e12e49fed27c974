// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/edit_history.h"

namespace radio {
namespace {

// Unchanged bytes between two changed ones are taken into the run when the gap is shorter
// than a run header, so that a changed record costs one run, not one per byte.
constexpr std::size_t GapJoined = sizeof(std::uint16_t) * 2;

} // namespace

// The sum of these costs over steps_ is bytesUsed_, which record adds to and the drop loops and
// trim subtract from, so each change to steps_ must pass through cost().
std::size_t EditHistory::Step::cost() const {
    return sizeof(Step) + label.english.size() + label.chinese.size() + runs.size() * sizeof(Run) +
           before.size() + after.size();
}

void EditHistory::start(const RadioImage::Bytes& image) {
    steps_.clear();
    applied_ = 0;
    bytesUsed_ = 0;
    seen_ = image;
    started_ = true;
}

bool EditHistory::record(const StepLabel& label, const RadioImage::Bytes& image) {
    const RadioImage::Bytes& before = seen_;
    const RadioImage::Bytes& after = image;
    Step step{label, {}, {}, {}};
    std::size_t a = 0;
    // Each changed byte opens a run that takes in gaps of up to three unchanged bytes. For
    // example, changes at 10 and 14 make one run {10, 5}, while changes at 10 and 15 make two.
    while (a < before.size()) {
        if (before[a] == after[a]) {
            ++a;
            continue;
        }
        // A run from a to its last changed byte, crossing short unchanged gaps.
        std::size_t end = a + 1;
        std::size_t last = a;
        while (end < before.size() && end - last <= GapJoined) {
            if (before[end] != after[end]) {
                last = end;
            }
            ++end;
        }
        const std::size_t length = last - a + 1;
        step.runs.push_back({static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(length)});
        step.before.insert(step.before.end(), before.begin() + a, before.begin() + a + length);
        step.after.insert(step.after.end(), after.begin() + a, after.begin() + a + length);
        // Scanning resumes right after the last changed byte. The unchanged bytes the inner loop
        // looked past are checked again here, and they are skipped.
        a = last + 1;
    }
    if (step.runs.empty()) {
        return false;
    }
    // Steps past applied_ were undone. They are dropped, with their cost, before the new step is
    // pushed.
    while (steps_.size() > applied_) {
        bytesUsed_ -= steps_.back().cost();
        steps_.pop_back();
    }
    bytesUsed_ += step.cost();
    steps_.push_back(std::move(step));
    // seen_ becomes the baseline that the next record compares against.
    seen_ = image;
    applied_ = steps_.size();
    trim();
    return true;
}

void EditHistory::trim() {
    // The oldest steps go first. Past the byte budget, one step is still kept. Each step dropped
    // from the front was applied, so applied_ goes down with it.
    while (steps_.size() > KeptSteps || (bytesUsed_ > ByteBudget && steps_.size() > 1)) {
        bytesUsed_ -= steps_.front().cost();
        steps_.pop_front();
        --applied_;
    }
}

const StepLabel* EditHistory::undoLabel() const {
    return canUndo() ? &steps_[applied_ - 1].label : nullptr;
}

const StepLabel* EditHistory::redoLabel() const {
    return canRedo() ? &steps_[applied_].label : nullptr;
}

// values holds every run's bytes back to back, in run order, so a single index i walks through
// them while each run gives the addresses.
void EditHistory::put(RadioImage& image, const Step& step,
                      const std::vector<std::uint8_t>& values) {
    std::size_t i = 0;
    for (const Run& run : step.runs) {
        for (std::size_t k = 0; k < run.length; ++k) {
            image.set(run.address + k, values[i++]);
        }
    }
}

bool EditHistory::undo(RadioImage& image) {
    if (!canUndo()) {
        return false;
    }
    // applied_ drops first, so the step taken back is the latest applied one. seen_ is then read
    // back from the image for the next record.
    const Step& step = steps_[--applied_];
    put(image, step, step.before);
    seen_ = image.bytes();
    return true;
}

bool EditHistory::redo(RadioImage& image) {
    if (!canRedo()) {
        return false;
    }
    const Step& step = steps_[applied_++];
    put(image, step, step.after);
    seen_ = image.bytes();
    return true;
}

} // namespace radio
