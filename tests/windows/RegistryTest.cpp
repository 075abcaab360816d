// Exercises the registry back-end of the settings store under a throw-away key of the
// current user, then removes that key. Exits with the number of failed checks.

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/AppError.h"
#include "platform/SystemServices.h"
#include "ports/StoreSession.h"

namespace {

// Throw-away key under HKEY_CURRENT_USER; the store takes paths with a leading backslash, the raw
// registry calls take them without one, hence kColors here and substr(1) below.
constexpr const char* kTestRoot = "SOFTWARE\\Brindlewick\\dudiraridav-test";
const std::string kColors = std::string("\\") + kTestRoot + "\\colors";

// Count of failed checks; main returns it, so zero means every check passed.
int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what);
    }
}

// True only if the step raises StoreError; finishing normally or raising any other exception gives
// false, so a wrong exception type fails the check.
bool raisesStoreError(const std::function<void()>& step) {
    try {
        step();
    } catch (const dudi::StoreError&) {
        return true;
    } catch (...) {
    }
    return false;
}

// A Logger that drops every message, so the store can be opened without any output.
class NoLog final : public dudi::Logger {
public:
    void debuglog(std::string_view, std::string_view) noexcept override {}
};

// The result is ignored, as this also runs when the tree does not exist.
void removeTestRoot() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
}

} // namespace

int main() {
    // Removes whatever the tree holds beforehand, since the first checks rely on the colors key
    // being absent.
    removeTestRoot();
    NoLog log;
    auto store = dudi::settingsStoreOpener()(log, "test");

    check(!store->keyExists(kColors), "a missing key does not exist");
    check(!store->openKey(kColors, false), "opening a missing key without creating fails");
    check(!store->keyExists(kColors), "neither test nor failed open created the key");
    check(raisesStoreError([&] { store->writeInteger("green", 1); }),
          "a write with no key open raises");
    check(!store->valueExists("green"), "no value exists with no key open");

    check(store->openKey(kColors, true), "opening with creation succeeds");
    check(store->keyExists(kColors), "the created key exists");
    store->writeInteger("green", 0x8000);
    // 0xFF00000F read as a signed 32-bit value is negative, so this checks that the sign survives
    // the round trip.
    store->writeInteger("bg", static_cast<std::int32_t>(0xFF00000Fu));
    // Quotes and backslashes must be stored and read back as they are.
    store->writeString("label", "a \"b\" \\c");
    check(store->valueExists("GREEN"), "value names match without case");
    check(store->readInteger("Green") == 0x8000, "an integer reads back");
    check(store->readInteger("bg") == static_cast<std::int32_t>(0xFF00000Fu),
          "a negative integer reads back");
    check(store->readString("LABEL") == "a \"b\" \\c", "a text reads back");
    check(store->readString("dstoffset").empty(), "an absent text reads as empty");
    check(raisesStoreError([&] { store->readInteger("yellow"); }),
          "reading a missing integer raises");
    check(raisesStoreError([&] { store->readInteger("label"); }),
          "reading a text as an integer raises");
    check(raisesStoreError([&] { store->readString("green"); }),
          "reading an integer as a text raises");

    // Adds a REG_BINARY value through the raw registry API, a type the store itself never writes,
    // to see that both typed reads refuse it.
    HKEY raw = nullptr;
    const std::string rawPath = kColors.substr(1);
    if (RegOpenKeyExA(HKEY_CURRENT_USER, rawPath.c_str(), 0, KEY_WRITE, &raw) == ERROR_SUCCESS) {
        const BYTE bytes[] = {1, 2, 3, 4};
        RegSetValueExA(raw, "blob", 0, REG_BINARY, bytes, sizeof bytes);
        RegCloseKey(raw);
    }
    check(raisesStoreError([&] { store->readInteger("blob"); }),
          "a binary value does not read as an integer");
    check(raisesStoreError([&] { store->readString("blob"); }),
          "a binary value does not read as a text");

    // The name is given in other letter case, so this replaces the integer green with a text.
    store->writeString("GREEN", "now a text");
    check(store->readString("green") == "now a text", "a write replaces a value of another type");

    // Opening the parent key moves the store off colors, which is why green is no longer found
    // there.
    check(store->openKey(std::string("\\") + kTestRoot, false), "a parent key opens");
    check(!store->valueExists("green"), "opening another key closed the previous one");
    store->closeKey();
    check(raisesStoreError([&] { store->readInteger("green"); }),
          "a read after closing the key raises");
    store->commit();

    // The store is released before the test tree is deleted.
    store.reset();
    removeTestRoot();
    std::printf("%d failed\n", failures);
    return failures;
}
