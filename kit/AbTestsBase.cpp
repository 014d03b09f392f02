/*
 * Collects a game's test declarations and lays them out by index. CreateEntries empties the list,
 * lets the subclass declare its tests through Set and Add, then ExtractActiveEntries builds the
 * slots. Conflicts are logged and the earlier real test is kept.
 */
#include "kit/AbTestsBase.h"

#include "engine/core/Log.h"

namespace kit {

std::vector<std::optional<AbTestEntry>> AbTestsBase::CreateEntries() {
    // Without this, a second call would report each test as declared twice.
    entries_.clear();
    OnCreateEntries();
    return ExtractActiveEntries();
}

void AbTestsBase::Add(int index, const std::string& prefix, std::vector<std::string> values) {
    for (auto& [name, entry] : entries_) {
        if (name == prefix) {
            engine::Log::Exception(
                "AB Test declared twice: " + prefix + " (the second declaration is dropped)",
                "kit::AbTestsBase::Set");
            return;
        }
    }
    entries_.emplace_back(prefix, AbTestEntry(index, prefix, std::move(values)));
}

void AbTestsBase::ReportUnknownName(const std::string& prefix) {
    engine::Log::Exception("AB Test name is no member of the test enumeration: " + prefix,
                           "kit::AbTestsBase::Set");
}

// The result is as long as the highest index requires: tests at 0 and 3 give four slots, with 1
// and 2 empty.
std::vector<std::optional<AbTestEntry>> AbTestsBase::ExtractActiveEntries() const {
    int maxIndex = -1;
    for (auto& [name, entry] : entries_) maxIndex = std::max(maxIndex, entry.index);
    if (maxIndex > kMaxIndex) {
        engine::Log::Exception("AB Test index over 100. BUG!", "kit::AbTestsBase::ExtractActiveEntries");
        // Makes the slot count zero, so the loop below skips all entries and an empty list is
        // returned.
        maxIndex = -1;
    }

    std::vector<std::optional<AbTestEntry>> slots(static_cast<size_t>(maxIndex + 1));
    for (auto& [name, entry] : entries_) {
        if (entry.index < 0 || entry.index > maxIndex) continue;
        auto& slot = slots[static_cast<size_t>(entry.index)];
        // A one-value entry is no real test: it only fills a slot that no real test claims.
        if (!slot || slot->values.size() < 2) {
            slot = entry;
        } else if (entry.values.size() >= 2) {
            engine::Log::Exception("AB Test Index Duplication: " + std::to_string(entry.index) + ": " +
                                       slot->prefix + " and " + entry.prefix +
                                       " values:" + std::to_string(entry.values.size()),
                                   "kit::AbTestsBase::ExtractActiveEntries");
        }
    }

    std::string text = "[Active AB Tests]";
    for (size_t i = 0; i < slots.size(); ++i)
        text += "\n" + std::to_string(i) + "\t" + (slots[i] ? slots[i]->prefix : std::string());
    engine::Log::Info(text);
    return slots;
}

}  // namespace kit
