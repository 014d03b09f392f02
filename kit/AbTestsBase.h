#pragma once
// AbTestsBase: a game's list of A/B tests. The game derives from it, declares its tests in
// OnCreateEntries with Set<TestName>(...) and reads its assigned values in FetchAssigned.
//
//   enum class TestName { LevelTableName = 0, Color = 1 };
//   template <> struct engine::EnumNames<TestName> { static constexpr std::array<...> values{...}; };
//   void OnCreateEntries() override { Set<TestName>("Color", {"Red", "Blue"}); }

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "kit/AbTestEntry.h"
#include "kit/AbTestValueList.h"

namespace kit {

class AbTestsBase {
  public:
    /// Highest index a test may use; a larger one disables every test.
    static constexpr int kMaxIndex = 99;

    virtual ~AbTestsBase() = default;

    /// Reads the assigned values (after SystemService::ManualStart).
    virtual void FetchAssigned(const AbTestValueList& values) = 0;

    /// Declares the tests anew and returns the active ones by index; an index no test claims is an
    /// empty slot (nullopt). Invalid declarations are logged and left out.
    std::vector<std::optional<AbTestEntry>> CreateEntries();

    /// Declared tests in declaration order (name, entry).
    const std::vector<std::pair<std::string, AbTestEntry>>& Entries() const { return entries_; }

  protected:
    /// The game declares its tests here.
    virtual void OnCreateEntries() = 0;

    /// Declares the test `prefix`, whose index is the value of the member of TEnum named exactly
    /// `prefix`. An unknown name or a name declared twice is logged as an exception and dropped.
    template <class TEnum>
    void Set(const std::string& prefix, std::vector<std::string> values) {
        for (auto& [member, name] : engine::EnumNames<TEnum>::values) {
            if (prefix == name) {
                Add(static_cast<int>(member), prefix, std::move(values));
                return;
            }
        }
        ReportUnknownName(prefix);
    }

  private:
    void Add(int index, const std::string& prefix, std::vector<std::string> values);
    void ReportUnknownName(const std::string& prefix);
    std::vector<std::optional<AbTestEntry>> ExtractActiveEntries() const;

    // Insertion order matters: the first declared of two duplicates wins.
    std::vector<std::pair<std::string, AbTestEntry>> entries_;
};

}  // namespace kit
