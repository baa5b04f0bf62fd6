// Behaviour every preference store shares, run against each kind.
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "support/TempDir.h"

namespace pepper {
namespace {

// The tests see only the PreferenceStore interface; the type parameter decides just which store
// Make builds.
template <typename Store>
struct PreferenceStoreTest : testing::Test {
    // Must stay declared before the store: Make reads its path during initialisation, and the
    // store is destroyed first, before its folder is removed.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store = Make();

    std::unique_ptr<PreferenceStore> Make() {
        // The branch not taken is not instantiated, so the SQLite store needs no default
        // constructor.
        if constexpr (std::is_same_v<Store, SqlitePreferenceStore>)
            return std::make_unique<SqlitePreferenceStore>(dir.path / "prefs.db");
        else
            return std::make_unique<Store>();
    }
};
using StoreKinds = testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreKinds);

TYPED_TEST(PreferenceStoreTest, RoundTripsEachType) {
    PreferenceStore& s = *this->store;
    // The explicit length keeps what follows the nul. The 22 bytes written here plus the literal's
    // own terminator make 23, so the text also ends in a nul.
    const std::string text("Pepper \xc3\xa9t\xc3\xa9\0after nul", 23);
    s.SetInt("int", -123456789);
    s.SetInt("max", std::numeric_limits<int>::max());
    s.SetFloat("float", 0.1f);
    // The smallest positive float, which becomes zero if a store rounds it or flushes subnormals.
    s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.SetString("text", text);
    s.SetString("empty", "");
    EXPECT_EQ(s.GetInt("int"), -123456789);
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
    // Compared exactly, not within a tolerance: a store must give back the very same float.
    EXPECT_EQ(s.GetFloat("float"), 0.1f);
    EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.GetString("text"), text);
    EXPECT_TRUE(s.HasKey("empty"));
    // A stored empty text counts as a value, so the default must not replace it.
    EXPECT_EQ(s.GetString("empty", "default"), "");
}

TYPED_TEST(PreferenceStoreTest, MissingOrMistypedKeysGiveTheDefault) {
    PreferenceStore& s = *this->store;
    s.SetInt("int", 7);
    s.SetFloat("float", 2.5f);
    s.SetString("text", "12");
    EXPECT_EQ(s.GetInt("missing", 5), 5);
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetFloat("missing"), 0.f);
    EXPECT_EQ(s.GetString("missing"), "");
    // No conversion between types: a text that looks like a number is still text.
    EXPECT_EQ(s.GetInt("text", -1), -1);
    EXPECT_EQ(s.GetInt("float", -1), -1);
    EXPECT_EQ(s.GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(s.GetFloat("text", -1.f), -1.f);
    EXPECT_EQ(s.GetString("int", "d"), "d");
    EXPECT_EQ(s.GetString("float", "d"), "d");
    // Setting under another type replaces the value.
    s.SetString("int", "now text");
    EXPECT_EQ(s.GetInt("int", -1), -1);
    EXPECT_EQ(s.GetString("int"), "now text");
}

TYPED_TEST(PreferenceStoreTest, HasDeleteAndDeleteAll) {
    PreferenceStore& s = *this->store;
    s.SetInt("a", 1);
    s.SetString("b", "x");
    EXPECT_TRUE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("c"));
    s.DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    s.DeleteKey("never set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 9), 9);
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("a", 2);  // usable after DeleteAll
    EXPECT_EQ(s.GetInt("a"), 2);
}

TEST(PreferencesTest, DefaultsToMemoryAndCanBeReplaced) {
    // The current store is global to the process, so the test first returns to the default one.
    Preferences::Set(nullptr);
    Preferences::Get().SetInt("k", 1);
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&Preferences::Get()), nullptr);

    // Filled before the hand-over, since Set takes ownership and leaves this pointer null.
    auto replacement = std::make_unique<MemoryPreferenceStore>();
    replacement->SetInt("k", 2);
    Preferences::Set(std::move(replacement));
    EXPECT_EQ(Preferences::Get().GetInt("k"), 2);

    // Gives a new empty memory store, not the first one, which held k = 1. It also leaves the
    // default in place for later tests.
    Preferences::Set(nullptr);
    EXPECT_FALSE(Preferences::Get().HasKey("k"));
}

}  // namespace
}  // namespace pepper
