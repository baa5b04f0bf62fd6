/*
 * Checks Any, First and Last on a vector, a std::array and a plain C array. First and Last must
 * return references, so writes through them reach the list itself. On an empty list they must stop
 * the caller: with an exception when NDEBUG is defined, otherwise by ending the process with a
 * message.
 */
#include "util/CollectionExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pepper {
namespace {

TEST(CollectionExtensionsTest, AnyFirstLastOnEachKindOfList) {
    std::vector<std::string> vector{"a", "b", "c"};
    std::array<int, 2> array{4, 5};
    const int cArray[] = {7, 8, 9, 10};
    std::vector<int> one{42};

    EXPECT_TRUE(Any(vector));
    EXPECT_TRUE(Any(array));
    EXPECT_TRUE(Any(cArray));
    EXPECT_FALSE(Any(std::vector<int>{}));
    EXPECT_FALSE(Any(std::array<int, 0>{}));

    EXPECT_EQ(First(vector), "a");
    EXPECT_EQ(Last(vector), "c");
    EXPECT_EQ(First(array), 4);
    EXPECT_EQ(Last(array), 5);
    EXPECT_EQ(First(cArray), 7);
    EXPECT_EQ(Last(cArray), 10);
    // With a single element both calls must return the same object, so the addresses are compared.
    EXPECT_EQ(&First(one), &Last(one));

    // They hand back the element itself, not a copy.
    First(vector) = "first";
    Last(array) = 6;
    EXPECT_EQ(vector[0], "first");
    EXPECT_EQ(array[1], 6);
}

TEST(CollectionExtensionsTest, FirstAndLastOfAnEmptyListFailSafe) {
    std::vector<int> empty;
#ifdef NDEBUG
    EXPECT_THROW(First(empty), std::out_of_range);
    EXPECT_THROW(Last(empty), std::out_of_range);
#else
    EXPECT_DEATH(First(empty), "First\\(\\) of an empty list");
    EXPECT_DEATH(Last(empty), "Last\\(\\) of an empty list");
#endif
}

}  // namespace
}  // namespace pepper
