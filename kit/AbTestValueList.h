#pragma once
// AbTestValueList: read-only view of the saved A/B values ("<test name>_<group>" by test index) with
// typed look-ups. Unassigned tests and values that do not convert give the caller's default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "kit/AbTestEntry.h"

namespace kit {

class AbTestValueList {
  public:
    /// Views `values` (not copied): it must outlive the view.
    explicit AbTestValueList(const std::vector<std::string>& values) : values_(&values) {}

    const std::vector<std::string>& Values() const { return *values_; }

    /// The stored string at `index`, or nullopt past the end of the list.
    std::optional<std::string> GetTestGroupRawValue(int index) const;
    /// True with the group when the stored string at `index` is `prefix` + "_" + group.
    bool TryGetTestGroupStringValue(std::string& value, int index, std::string_view prefix) const;
    bool HasTestGroupValue(const AbTestEntry& entry) const;

    std::string GetTestGroupStringValue(int index, std::string_view prefix, std::string defaultValue) const;
    /// The assigned group, or the entry's first group.
    std::string GetTestGroupStringValue(const AbTestEntry& entry) const;
    /// The assigned group, or `defaultValue` (also when `entry` is null).
    std::string GetTestGroupStringValue(const AbTestEntry* entry, std::string defaultValue) const;

    bool GetTestGroupBoolValue(int index, std::string_view prefix, bool defaultValue) const;
    bool GetTestGroupBoolValue(const AbTestEntry& entry) const;
    bool GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const;

    int GetTestGroupIntValue(int index, std::string_view prefix, int defaultValue) const;
    int GetTestGroupIntValue(const AbTestEntry& entry) const;
    int GetTestGroupIntValue(const AbTestEntry* entry, int defaultValue) const;

    float GetTestGroupFloatValue(int index, std::string_view prefix, float defaultValue) const;
    float GetTestGroupFloatValue(const AbTestEntry& entry) const;
    float GetTestGroupFloatValue(const AbTestEntry* entry, float defaultValue) const;

    /// The assigned group read as a member name of T (engine::EnumNames<T>), else `defaultValue`.
    template <class T>
    T GetTestGroupEnumValue(const AbTestEntry* entry, T defaultValue) const {
        if (!entry) return defaultValue;
        std::string name = GetTestGroupStringValue(entry, engine::EnumName(defaultValue));
        for (auto& [member, memberName] : engine::EnumNames<T>::values)
            if (name == memberName) return member;
        return defaultValue;
    }

    /// "on"/"off" in any case; empty or anything else gives `defaultValue`.
    static bool ConvertToBool(std::string_view value, bool defaultValue);
    /// A decimal integer (optional sign, surrounding blanks allowed); else `defaultValue`.
    static int ConvertToInt(std::string_view value, int defaultValue);
    /// A decimal number ("1.5", "-2", "1e3"); else `defaultValue`.
    static float ConvertToFloat(std::string_view value, float defaultValue);

  private:
    const std::vector<std::string>* values_;
};

}  // namespace kit
