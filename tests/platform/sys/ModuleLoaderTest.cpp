/*
 * Checks loading shared libraries at run time, through free functions on a ModuleHandle and
 * through the TModuleLoader object. Both are run against a small test module that exports an int
 * and an add function, and against names that do not exist. A handle is null while nothing is
 * loaded, and loading fills it, looking up symbols uses it and unloading clears it. The loader
 * object owns its module and reports failures through the virtual Error, which a derived class
 * here records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qv8/platform/sys/ModuleLoader.h"

namespace qv8 {
namespace {

// The path of the test module comes from a macro that the build has to define.
constexpr const char* kModule = QV8_TEST_MODULE;

TEST(ModuleLoaderTest, LoadKeepsAModuleAlreadyLoadedAndUnloadClears) {
    ModuleHandle module = nullptr;
    ASSERT_TRUE(LoadModule(module, kModule));
    ModuleHandle first = module;
    // Success here means only that the handle holds a module; the name given is not looked at when
    // the handle is already set.
    EXPECT_TRUE(LoadModule(module, "libdoes-not-exist.so"));  // already loaded: kept
    EXPECT_EQ(module, first);
    UnloadModule(module);
    EXPECT_EQ(module, nullptr);
    UnloadModule(module);  // nothing loaded: stays null
    EXPECT_EQ(module, nullptr);
    EXPECT_FALSE(LoadModule(module, "libdoes-not-exist.so"));
    EXPECT_EQ(module, nullptr);
}

TEST(ModuleLoaderTest, SymbolAccumulatorStaysFalseOnceANameIsMissing) {
    ModuleHandle module = nullptr;
    ASSERT_TRUE(LoadModule(module, kModule));
    // The flag starts true and is only ever lowered, so a caller can look up many names in a row
    // and test it once at the end.
    bool accu = true;
    EXPECT_NE(GetModuleSymbolEx(module, "qv8_test_add", accu), nullptr);
    EXPECT_TRUE(accu);
    EXPECT_EQ(GetModuleSymbolEx(module, "qv8_missing", accu), nullptr);
    EXPECT_FALSE(accu);
    EXPECT_NE(GetModuleSymbolEx(module, "qv8_test_add", accu), nullptr);  // found, still returned
    EXPECT_FALSE(accu);

    int (*add)(int, int) = nullptr;
    bool bound = true;
    BindModuleSymbol(module, "qv8_test_add", add, bound);
    // Fatal on failure, because the next line calls through the pointer.
    ASSERT_TRUE(bound);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(GetModuleSymbol(nullptr, "qv8_test_add"), nullptr);
    UnloadModule(module);
}

TEST(ModuleLoaderTest, ReadAndWriteExportedData) {
    ModuleHandle module = nullptr;
    ASSERT_TRUE(LoadModule(module, kModule));
    int value = 0;
    ASSERT_TRUE(ReadModuleData(module, "qv8_test_value", &value, sizeof value));
    EXPECT_EQ(value, 42);
    const int changed = 7;
    ASSERT_TRUE(WriteModuleData(module, "qv8_test_value", &changed, sizeof changed));
    ASSERT_TRUE(ReadModuleData(module, "qv8_test_value", &value, sizeof value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(ReadModuleData(module, "qv8_missing", &value, sizeof value));
    // A failed read leaves the caller's buffer as it was.
    EXPECT_EQ(value, 7);
    // Puts 42 back (0x2A in the lowest byte, little-endian), because unloading need not unmap the
    // library and another test could otherwise find 7.
    WriteModuleData(module, "qv8_test_value", "\x2a\0\0\0", 4);
    UnloadModule(module);
}

// Keeps each reported error code instead of the base class's handling, so a test can count
// failures and compare their codes.
class RecordingLoader : public TModuleLoader {
public:
    using TModuleLoader::TModuleLoader;
    std::vector<std::uint32_t> errors;

protected:
    void Error(std::uint32_t errorCode) override { errors.push_back(errorCode); }
};

TEST(ModuleLoaderTest, LoaderObject) {
    RecordingLoader loader(kModule);
    ASSERT_TRUE(loader.Loaded());
    EXPECT_EQ(loader.DLLName(), kModule);

    void* proc = nullptr;
    EXPECT_TRUE(loader.GetProcedure("qv8_test_add", proc));
    EXPECT_NE(proc, nullptr);
    // Any non-null value will do as the preset; the address of proc is simply at hand, and it is
    // never called.
    void* preset = &proc;
    EXPECT_TRUE(loader.GetProcedure("qv8_missing", preset));  // already set: kept
    EXPECT_EQ(preset, static_cast<void*>(&proc));
    void* missing = nullptr;
    EXPECT_FALSE(loader.GetProcedure("qv8_missing", missing));
    // Exactly one entry: the lookup that kept its preset pointer reported no error although the
    // name is missing.
    EXPECT_EQ(loader.errors, (std::vector<std::uint32_t>{TModuleLoader::kElementNotFound}));

    int value = 0;
    EXPECT_TRUE(loader.GetExportedSymbol("qv8_test_value", &value, sizeof value));
    EXPECT_TRUE(loader.SetExportedSymbol("qv8_test_value", &value, sizeof value));

    loader.Unload();
    EXPECT_FALSE(loader.Loaded());
    EXPECT_FALSE(loader.GetProcedure("qv8_test_add", missing));

    RecordingLoader absent("libdoes-not-exist.so", {TModuleLoadMethod::ltDontResolveDllReferences});
    // The constructor has already tried to load. A virtual call made from a base constructor
    // cannot reach RecordingLoader's Error, so that failure is not in errors.
    EXPECT_FALSE(absent.Loaded());
    // Load is called once the object is complete, so this failure reaches the override and is the
    // single entry counted below.
    absent.Load({});  // a derived loader's Error is called on failure
    EXPECT_EQ(absent.errors.size(), 1u);
}

TEST(ModuleLoaderTest, IsAvailable) {
    // An empty symbol name asks only whether the library can be loaded; with a name, the symbol
    // must be found too.
    EXPECT_TRUE(TModuleLoader::IsAvaliable(kModule, ""));
    EXPECT_TRUE(TModuleLoader::IsAvaliable(kModule, "qv8_test_add"));
    EXPECT_FALSE(TModuleLoader::IsAvaliable(kModule, "qv8_missing"));
    EXPECT_FALSE(TModuleLoader::IsAvaliable("libdoes-not-exist.so", ""));
}

TEST(ModuleLoaderTest, LoadMethodsBecomeDlopenFlags) {
    EXPECT_TRUE(TModuleLoadMethods({TModuleLoadMethod::ltLoadAsDataFile}).Contains(TModuleLoadMethod::ltLoadAsDataFile));
    EXPECT_FALSE(TModuleLoadMethods{}.Contains(TModuleLoadMethod::ltAlteredSearchPath));
    // Only a difference is required, not particular flag values, since those belong to the
    // platform's dlopen.
    EXPECT_NE(TModuleLoadMethods({TModuleLoadMethod::ltDontResolveDllReferences}).DlopenFlags(),
              TModuleLoadMethods{}.DlopenFlags());
}

}  // namespace
}  // namespace qv8
