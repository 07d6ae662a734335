#include "state/small_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Every length around the change from inline to heap storage, and bytes that a C string
// would cut short.
const std::vector<std::string> kTexts = {
    "",
    "OK",
    "WA",
    std::string("A\0B", 3),
    "12345678901",   // the most held in place
    "123456789012",  // the least held on the heap
    std::string(300, 'x'),
    std::string("long verdict with a \0 inside it", 31),
};

TEST(SmallText, HoldsEveryTextByteForByte) {
  for (const std::string& text : kTexts) {
    SmallText held(text);
    EXPECT_EQ(std::string(held.view()), text);
    EXPECT_EQ(held.size(), text.size());
    EXPECT_EQ(held.empty(), text.empty());
    EXPECT_TRUE(held == text);
    EXPECT_TRUE(text == held);
    EXPECT_FALSE(held != text);
  }
}

TEST(SmallText, CopiesAndMovesKeepTheTextAndLeaveNoSharing) {
  for (const std::string& text : kTexts) {
    SmallText original(text);
    SmallText copy(original);
    SmallText assigned("something else entirely, on the heap");
    assigned = original;
    original = "changed";  // the copies must not see it
    EXPECT_EQ(copy, text);
    EXPECT_EQ(assigned, text);

    SmallText moved(std::move(copy));
    EXPECT_EQ(moved, text);
    SmallText moveAssigned("short");
    moveAssigned = std::move(moved);
    EXPECT_EQ(moveAssigned, text);
  }
}

TEST(SmallText, AssigningItselfOrPartOfItselfIsSafe) {
  for (const std::string& text : kTexts) {
    SmallText held(text);
    const SmallText& alias = held;
    held = alias;
    EXPECT_EQ(held, text);
    SmallText& same = held;
    held = std::move(same);  // a move from itself may not lose the text either
    EXPECT_EQ(held, text);
    if (text.size() > 1) {
      held.assign(held.view().substr(1));
      EXPECT_EQ(held, text.substr(1));
    }
  }
}

TEST(SmallText, ComparesAsBytes) {
  EXPECT_EQ(SmallText("OK"), SmallText("OK"));
  EXPECT_NE(SmallText("OK"), SmallText("ok"));
  EXPECT_NE(SmallText("OK"), SmallText("OK "));
  EXPECT_NE(SmallText(std::string("A\0B", 3)), SmallText(std::string("A\0C", 3)));
  EXPECT_NE(SmallText(std::string(12, 'a')), SmallText(std::string(13, 'a')));
}

}  // namespace
