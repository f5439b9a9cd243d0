#pragma once
// Whether the program under test is built with the address sanitizer (gcc says so
// with __SANITIZE_ADDRESS__, clang through __has_feature). Its shadow memory
// cannot live under a small address-space limit, so the tests that set one to
// make an allocation fail leave such a build out.

namespace cvx::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace cvx::test
