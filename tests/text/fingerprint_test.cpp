#include "text/fingerprint.h"

#include <gtest/gtest.h>

#include <string>

// The library's portable code compiled here, to hold the program's hash to.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// POSTED.LOG keeps these: they must stay XXH3-64 (its published values), high digits first.
TEST(Fingerprint, IsXxh3OfTheBytes) {
  EXPECT_EQ(FingerprintHex(""), "2d06800538d394c2");
  EXPECT_EQ(FingerprintHex("abc"), "78af5f94892f3950");
  EXPECT_EQ(Fingerprint("abc"), 0x78af5f94892f3950u);
}

// Long inputs take the vector code the processor offers; the hash is the one the portable code
// gives, at every length where the two part ways.
TEST(Fingerprint, IsTheSameInWhateverInstructionsItIsWorkedOut) {
  std::string bytes;
  for (size_t n = 0; n < (size_t(1) << 20) + 7; ++n) bytes += char(n * 131 % 251);
  for (size_t length : {size_t(17), size_t(128), size_t(240), size_t(241), size_t(1024),
                        size_t(1025), size_t(64) << 10, bytes.size()}) {
    EXPECT_EQ(Fingerprint(std::string_view(bytes).substr(0, length)),
              XXH3_64bits(bytes.data(), length))
        << length;
  }
}

}  // namespace
