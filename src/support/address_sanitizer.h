// Whether this build runs under AddressSanitizer, which watches the memory of the allocator
// only: under it, memory that the program would carve from large blocks of its own comes
// from the allocator piece by piece, so that a read past one piece is still caught.
#ifndef STANDINGS_SUPPORT_ADDRESS_SANITIZER_H_
#define STANDINGS_SUPPORT_ADDRESS_SANITIZER_H_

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

#endif  // STANDINGS_SUPPORT_ADDRESS_SANITIZER_H_
