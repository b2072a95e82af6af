#pragma once
// The coroutine library types under their standard names. The browser
// toolchain's libc++ still ships them as a technical specification only, and
// its compiler looks them up there; everywhere else the standard header holds.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
