/*
 * Checks RegistryModel, which holds keys and typed values under case-insensitive paths and names.
 * It also checks MemoryStore, which reads and writes one current key of the model it is built
 * over. The model tests cover path matching and validation, replacement that keeps a value's first
 * spelling and slot, and accessors that give nullopt for other kinds. The store rules run as a
 * parameterised suite. Each row arranges a model, builds a MemoryStore over it and checks both,
 * because writes through the store show up in the model.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/AppError.h"
#include "core/MemoryStore.h"
#include "core/RegistryModel.h"

namespace dudi {
namespace {

// Written with a leading backslash; keys() gives the same path without it.
constexpr std::string_view kColors = "\\SOFTWARE\\Brindlewick\\dudiraridav\\colors";

TEST(RegistryModel, KeyPathsMatchWithoutCaseAndLeadingBackslash) {
    RegistryModel model;
    model.setInteger(kColors, "green", 0x8000);
    // Every level of the path, and the value name, match without case.
    EXPECT_TRUE(model.hasKey("software\\BRINDLEWICK\\dudiraridav\\Colors"));
    EXPECT_EQ(model.integer("SOFTWARE\\Brindlewick\\dudiraridav\\COLORS", "GREEN"), 0x8000);
    // The keys above a created key exist, as in the registry, but are not stored on their own.
    EXPECT_TRUE(model.hasKey("\\SOFTWARE\\Brindlewick"));
    EXPECT_FALSE(model.hasKey("\\SOFTWARE\\Brindle"));
    ASSERT_EQ(model.keys().size(), 1u);
    EXPECT_EQ(model.keys()[0].path, "SOFTWARE\\Brindlewick\\dudiraridav\\colors");
}

TEST(RegistryModel, InvalidPathsAreRejected) {
    RegistryModel model;
    // An empty level, from a doubled or trailing backslash, makes a path invalid, and so does a CR
    // or LF.
    for (std::string_view bad : {"a\\\\b", "a\\", "\\\\a", "a\nb", "a\rb"}) {
        EXPECT_THROW(model.addKey(bad), StoreError) << bad;
        EXPECT_FALSE(model.hasKey(bad)) << bad;
    }
    // A rejected addKey leaves nothing behind.
    EXPECT_TRUE(model.empty());
}

TEST(RegistryModel, ReplacedValueKeepsFirstSpellingAndPosition) {
    RegistryModel model;
    model.setInteger("k", "Popup_alpha_val", 1);
    model.setText("k", "second", "x");
    // "K" and "popup_alpha_val" match the first value, so it is replaced in place rather than
    // added.
    model.setInteger("K", "popup_alpha_val", 7);
    const auto& values = model.keys().at(0).values;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "Popup_alpha_val");
    EXPECT_EQ(values[0].integer, 7);
    EXPECT_EQ(values[1].name, "second");
}

// integer() and text() give nullopt both for an absent value and for a value of another kind.
TEST(RegistryModel, TypedAccessorsSeeOnlyTheirType) {
    RegistryModel model;
    model.setInteger("k", "i", -5);
    model.setText("k", "t", "text");
    model.setOther("k", "o", "hex:01,02");
    EXPECT_EQ(model.integer("k", "i"), -5);
    EXPECT_EQ(model.text("k", "t"), "text");
    for (std::string_view name : {"t", "o", "absent"})
        EXPECT_EQ(model.integer("k", name), std::nullopt) << name;
    for (std::string_view name : {"i", "o", "absent"})
        EXPECT_EQ(model.text("k", name), std::nullopt) << name;
    // setText on an integer's name turns that value into text.
    model.setText("k", "i", "now text");
    EXPECT_EQ(model.text("k", "I"), "now text");
    EXPECT_EQ(model.integer("k", "i"), std::nullopt);
}

// One row per store rule: the model before, the operations, and what must come of them.
struct StoreCase {
    const char* name;
    // Fills the model before the store is built over it.
    std::function<void(RegistryModel&)> arrange;
    // Gets the same model the store was built on, so writes through the store can be checked
    // there.
    std::function<void(MemoryStore&, RegistryModel&)> check;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class MemoryStoreRule : public testing::TestWithParam<StoreCase> {};

TEST_P(MemoryStoreRule, Holds) {
    RegistryModel model;
    GetParam().arrange(model);
    MemoryStore store(model);
    GetParam().check(store, model);
}

// Arrangement for rows that start from an empty model.
void none(RegistryModel&) {}
// Values go in as green, label, blob, and WritesReplaceAnyTypeAndKeepSpelling relies on those
// slots.
void stored(RegistryModel& m) {
    m.setInteger(kColors, "green", 0x8000);
    m.setText(kColors, "label", "a \"b\" \\c");
    m.setOther(kColors, "blob", "hex:01,02");
}

const StoreCase kStoreCases[] = {
    {"KeyExistsNeverCreates", none,
     [](MemoryStore& s, RegistryModel& m) {
         // keyExists only asks: it neither creates the key nor sets written().
         EXPECT_FALSE(s.keyExists(kColors));
         EXPECT_FALSE(m.hasKey(kColors));
         EXPECT_FALSE(s.written());
     }},
    {"OpenWithoutCreateFailsOnMissingKey", stored,
     [](MemoryStore& s, RegistryModel& m) {
         ASSERT_TRUE(s.openKey(kColors, false));
         EXPECT_FALSE(s.openKey("\\SOFTWARE\\other", false));
         EXPECT_FALSE(m.hasKey("\\SOFTWARE\\other"));
         // The failed open closed the previous key.
         EXPECT_FALSE(s.valueExists("green"));
         // With no current key, readInteger throws StoreError.
         EXPECT_THROW(s.readInteger("green"), StoreError);
     }},
    {"OpenWithCreateCreates", none,
     [](MemoryStore& s, RegistryModel& m) {
         ASSERT_TRUE(s.openKey(kColors, true));
         EXPECT_TRUE(m.hasKey(kColors));
         EXPECT_TRUE(s.written());
     }},
    {"OpenInvalidPathFails", none,
     [](MemoryStore& s, RegistryModel& m) {
         // An invalid path fails even with create set, and nothing is created.
         EXPECT_FALSE(s.openKey("\\a\\\\b", true));
         EXPECT_TRUE(m.empty());
     }},
    {"ReadsMatchNamesWithoutCase", stored,
     [](MemoryStore& s, RegistryModel&) {
         ASSERT_TRUE(s.openKey("\\software\\brindlewick\\DUDIRARIDAV\\colors", false));
         EXPECT_TRUE(s.valueExists("GREEN"));
         EXPECT_EQ(s.readInteger("Green"), 0x8000);
         EXPECT_EQ(s.readString("LABEL"), "a \"b\" \\c");
     }},
    {"ReadIntegerRaisesWhenMissingOrOtherType", stored,
     [](MemoryStore& s, RegistryModel&) {
         ASSERT_TRUE(s.openKey(kColors, false));
         for (std::string_view name : {"yellow", "label", "blob"})
             EXPECT_THROW(s.readInteger(name), StoreError) << name;
     }},
    {"ReadStringOfAbsentValueIsEmpty", stored,
     [](MemoryStore& s, RegistryModel&) {
         ASSERT_TRUE(s.openKey(kColors, false));
         EXPECT_FALSE(s.valueExists("dstoffset"));
         // Unlike readInteger, readString of an absent value gives empty text instead of throwing.
         EXPECT_EQ(s.readString("dstoffset"), "");
     }},
    {"ReadStringRaisesForOtherType", stored,
     [](MemoryStore& s, RegistryModel&) {
         ASSERT_TRUE(s.openKey(kColors, false));
         for (std::string_view name : {"green", "blob"})
             EXPECT_THROW(s.readString(name), StoreError) << name;
     }},
    {"WritesReplaceAnyTypeAndKeepSpelling", stored,
     [](MemoryStore& s, RegistryModel& m) {
         ASSERT_TRUE(s.openKey(kColors, true));
         s.writeString("GREEN", "now text");
         // Writes replace a value of any kind, keep its stored spelling and slot, and add no
         // entries.
         s.writeInteger("Blob", -1);
         EXPECT_EQ(m.text(kColors, "green"), "now text");
         EXPECT_EQ(m.integer(kColors, "blob"), -1);
         EXPECT_EQ(m.keys().at(0).values.at(0).name, "green");
         EXPECT_EQ(m.keys().at(0).values.at(2).name, "blob");
         EXPECT_EQ(m.keys().at(0).values.size(), 3u);
     }},
    {"WritesWithoutCurrentKeyRaise", stored,
     [](MemoryStore& s, RegistryModel& m) {
         // A second model built the same way, to show that the failed writes left the model
         // unchanged.
         RegistryModel before;
         stored(before);
         EXPECT_THROW(s.writeInteger("green", 1), StoreError);
         ASSERT_TRUE(s.openKey(kColors, false));
         // After closeKey no key is current, so reads and writes throw and valueExists is false.
         s.closeKey();
         EXPECT_THROW(s.writeString("label", "x"), StoreError);
         EXPECT_THROW(s.readString("label"), StoreError);
         EXPECT_FALSE(s.valueExists("label"));
         EXPECT_EQ(m, before);
         EXPECT_FALSE(s.written());
     }},
    {"OpenKeyAboveStoredKeysWritesIntoIt", stored,
     [](MemoryStore& s, RegistryModel& m) {
         // The ancestor exists only because keys below it do. Writing through the store stores the
         // value at that path, and it is found again in other case.
         ASSERT_TRUE(s.openKey("\\SOFTWARE\\Brindlewick", false));
         s.writeInteger("top", 5000);
         EXPECT_EQ(m.integer("SOFTWARE\\BRINDLEWICK", "TOP"), 5000);
     }},
};

// Names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Rules, MemoryStoreRule, testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dudi
