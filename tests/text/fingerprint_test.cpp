#include "text/fingerprint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// POSTED.LOG keeps these: they must stay XXH3-64 (its published values), high digits first.
TEST(Fingerprint, IsXxh3OfTheBytes) {
  EXPECT_EQ(FingerprintHex(""), "2d06800538d394c2");
  EXPECT_EQ(FingerprintHex("abc"), "78af5f94892f3950");
  EXPECT_EQ(Fingerprint("abc"), 0x78af5f94892f3950u);
}

}  // namespace
