#pragma once
// What a record's own header needs to list its members (see engine/assets/Record.h, which reads and
// writes records), without the JSON library.

namespace engine {

/// One member of a record: its JSON name and where it lives in the struct.
template <class C, class M>
struct RecordMember {
    const char* name;
    M C::*member;
};
template <class C, class M>
RecordMember(const char*, M C::*) -> RecordMember<C, M>;

template <class T>
concept Record = requires { T::RecordMembers(); };

}  // namespace engine
