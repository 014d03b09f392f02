// The C++20 pieces the browser build supplies itself (engine/platform/web/compat) must behave as the
// standard library's. The same cases run natively against the real library and in the browser build
// against the stand-ins, so a case that passes on one and fails on the other is a stand-in fault.
// Plain checks rather than GoogleTest: the browser build has no GoogleTest.

#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <functional>
#include <source_location>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Failed checks are counted rather than ending the run, so one run lists all of them. main turns
// the count into the exit code.
int failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED: %s\n", what.c_str());
}

// One text for from_chars, with the result expected for both float and double.
struct ParseCase {
    const char* text;
    std::errc error;
    double value;  // when error is errc{}
    int used;      // characters consumed (error cases: where the result points)
};

// Float and double agree on these; the out-of-range row differs and is checked apart.
const ParseCase kParse[] = {
    {"1.5", std::errc{}, 1.5, 3},
    {"-0.25", std::errc{}, -0.25, 5},
    {".5", std::errc{}, 0.5, 2},
    {"5.", std::errc{}, 5.0, 2},
    {"1e3x", std::errc{}, 1000.0, 3},
    {"2e", std::errc{}, 2.0, 1},
    {"0x10", std::errc{}, 0.0, 1},  // hexadecimal is not the general format
    {"-0x1p3", std::errc{}, -0.0, 2},
    {"+1", std::errc::invalid_argument, 0, 0},
    {" 1", std::errc::invalid_argument, 0, 0},
    {"", std::errc::invalid_argument, 0, 0},
    {"-", std::errc::invalid_argument, 0, 0},
    {"e5", std::errc::invalid_argument, 0, 0},
    {"abc", std::errc::invalid_argument, 0, 0},
    {"- 1", std::errc::invalid_argument, 0, 0},
};

template <class T>
void CheckParse(const char* type) {
    for (const ParseCase& c : kParse) {
        // A marker value that none of the texts produces, so a write during a failed parse shows
        // up.
        T value = T(42);
        // from_chars works on a range and needs no terminator. For the empty text both ends are
        // the same.
        const char* end = c.text + std::strlen(c.text);
        auto [ptr, error] = std::from_chars(c.text, end, value);
        std::string name = std::string(type) + " from_chars(\"" + c.text + "\")";
        Check(error == c.error, name + ": wrong error");
        // Shows where parsing stopped. "2e" consumes 1 character, because an exponent without
        // digits is not part of the number, while "5." consumes both.
        Check(ptr == c.text + c.used, name + ": consumed " + std::to_string(ptr - c.text) + " characters");
        if (c.error == std::errc{})
            Check(value == T(c.value), name + ": value " + std::to_string(value));
        else
            Check(value == T(42), name + ": the value changed on an error");
    }
    // A long text (past any small buffer) is read whole.
    std::string longText = "1.5" + std::string(120, '0');
    // "1.5" followed by 120 zeros is 123 characters, still with the value 1.5.
    T value = 0;
    auto [ptr, error] = std::from_chars(longText.data(), longText.data() + longText.size(), value);
    Check(error == std::errc{} && ptr == longText.data() + longText.size() && value == T(1.5),
          std::string(type) + " from_chars of a 123-character number");
    // Only the given range is read, not what follows it.
    const char digits[] = "12345";
    // The range ends after "12", so the result must be 12 although more digits follow in memory.
    auto [ptr2, error2] = std::from_chars(digits, digits + 2, value);
    Check(error2 == std::errc{} && ptr2 == digits + 2 && value == T(12), std::string(type) + " range end");
}

// The largest float is about 3.4e38 and the largest double about 1.8e308, so the same text fails
// for one type and parses for the other.
void CheckOutOfRange() {
    const char* huge = "1e39";  // beyond float, within double
    float f = 7;
    auto [fp, fe] = std::from_chars(huge, huge + 4, f);
    // An out-of-range number is still consumed in full, all 4 characters, but the value keeps its
    // 7.
    Check(fe == std::errc::result_out_of_range && fp == huge + 4 && f == 7, "float from_chars(1e39)");
    double d = 0;
    auto [dp, de] = std::from_chars(huge, huge + 4, d);
    Check(de == std::errc{} && d == 1e39, "double from_chars(1e39)");
}

template <class T>
void CheckFormat(T value, const char* expected) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminator, so the string is built from the returned end. On an error it
    // is left empty and the comparison below fails.
    std::string got(text, error == std::errc{} ? end : text);
    Check(got == expected, "to_chars(" + std::string(expected) + ") gave \"" + got + "\"");
}

// Without a format argument, to_chars picks the shortest text that reads back to the same value.
// 1e20 becomes "1e+20" because the plain form needs 21 characters, and 100 stays plain because
// "1e+02" is longer.
void CheckToChars() {
    CheckFormat(0.1f, "0.1");
    CheckFormat(100.0f, "100");
    CheckFormat(1e20f, "1e+20");
    CheckFormat(1e-5f, "1e-05");
    CheckFormat(-2.5f, "-2.5");
    CheckFormat(0.0f, "0");
    // A third takes 8 digits to identify as a float and 16 as a double, so the two overloads must
    // not share one precision.
    CheckFormat(1.0f / 3.0f, "0.33333334");
    CheckFormat(0.1, "0.1");
    CheckFormat(123456789.0, "123456789");
    CheckFormat(1.0 / 3.0, "0.3333333333333333");
    // Every float written reads back as itself.
    for (float v : {3.14159274f, 1.17549435e-38f, 3.40282347e38f, 16777216.0f, 0.000123f, -7.0e-3f}) {
        // The values include the smallest normal float, the largest float and 2 to the power of
        // 24, where neighbouring floats begin to lie more than 1 apart on the upper side.
        char text[64];
        auto [end, error] = std::to_chars(text, text + sizeof text, v);
        float back = 0;
        std::from_chars(text, end, back);
        Check(error == std::errc{} && back == v, "float " + std::string(text, end) + " reads back");
    }
    // "1.25" needs 4 characters and only 3 fit. The error then returns the end of the buffer, not
    // the place where writing stopped.
    char tiny[3];
    auto [end, error] = std::to_chars(tiny, tiny + sizeof tiny, 1.25f);
    Check(error == std::errc::value_too_large && end == tiny + sizeof tiny,
          "to_chars into too small a buffer");
}

// A minimal generator. It has no destructor, so whoever holds it must call destroy on the handle
// exactly once.
struct Counter {
    // The compiler looks for this nested name in the coroutine's return type, so it cannot be
    // renamed.
    struct promise_type {
        // The last yielded value, which the caller reads through the handle between resumes.
        int current = 0;
        Counter get_return_object() {
            return Counter{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Suspends before the body runs, so a new coroutine has not yet created any of its locals.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the frame alive after the body ends. Without this suspension the frame would free
        // itself, and both done and destroy would then touch freed memory.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int v) {
            current = v;
            return {};
        }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The arguments are copied into the frame, but the int behind the pointer belongs to the caller
// and must outlive the coroutine.
Counter CountTo(int n, int* destroyed) {
    // Counts its own destruction. It exists only once the body has started, so a coroutine
    // destroyed before its first resume would add nothing.
    struct Guard {
        int* flag;
        ~Guard() { ++*flag; }
    } guard{destroyed};
    for (int i = 1; i <= n; ++i) co_yield i;
}

void CheckCoroutine() {
    int destroyed = 0;
    Counter c = CountTo(3, &destroyed);
    std::vector<int> seen;
    Check(!c.handle.done(), "a new coroutine waits at its start");
    // The call operator starts the body and resume continues it, so both forms are used. After 3
    // is stored, the next resume runs off the end and the loop stops.
    for (c.handle(); !c.handle.done(); c.handle.resume()) seen.push_back(c.handle.promise().current);
    Check(seen == std::vector<int>{1, 2, 3}, "the coroutine yields 1, 2, 3 in order");
    auto same = std::coroutine_handle<Counter::promise_type>::from_address(c.handle.address());
    Check(same == c.handle && &same.promise() == &c.handle.promise(), "a handle made from its address");
    Check(std::hash<std::coroutine_handle<Counter::promise_type>>()(same) ==
              std::hash<std::coroutine_handle<Counter::promise_type>>()(c.handle),
          "equal handles hash alike");
    std::coroutine_handle<> plain = c.handle;
    Check(plain && plain.address() == c.handle.address(), "a typed handle converts to the plain one");
    c.handle.destroy();
    // The guard was already destroyed when the body ran to its end, so destroying the finished
    // frame must not run it again.
    Check(destroyed == 1, "destroying the frame runs the coroutine's destructors once");
    std::coroutine_handle<> empty;
    Check(!empty && empty == nullptr, "a default handle is null");

    // Destroyed while suspended halfway.
    Counter half = CountTo(5, &destroyed);
    // One resume creates the guard and stops at the first yield. Destroying the frame there must
    // run the guard's destructor and raise the count from 1 to 2.
    half.handle.resume();
    half.handle.destroy();
    Check(destroyed == 2, "a coroutine destroyed while suspended still cleans up");
}

// A default argument is evaluated at the call, so the location is the caller's and not that of
// this function.
std::source_location Where(std::source_location where = std::source_location::current()) { return where; }

void CheckSourceLocation() {
    auto here = Where();
    // Has to stay directly below the call to Where, since the expected line is found by
    // subtracting 1.
    int line = __LINE__ - 1;
    Check(here.line() == static_cast<unsigned>(line), "source_location gives the caller's line");
    Check(std::strstr(here.file_name(), "StdCompatTest.cpp") != nullptr, "source_location gives the file");
    // Compilers format the function name differently, some with the full signature, so only the
    // bare name is searched for.
    Check(std::strstr(here.function_name(), "CheckSourceLocation") != nullptr,
          "source_location gives the caller's function");
}

}  // namespace

int main() {
    CheckParse<float>("float");
    CheckParse<double>("double");
    CheckOutOfRange();
    CheckToChars();
    CheckCoroutine();
    CheckSourceLocation();
    // The nonzero exit code is what tells a build script that a check failed.
    if (failures) {
        std::printf("std compat: %d checks failed\n", failures);
        return 1;
    }
    std::printf("std compat: every check passed\n");
    return 0;
}
