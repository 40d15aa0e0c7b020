#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace qv8 {

// An opaque shared-library handle; null means not loaded.
using ModuleHandle = void*;

// Loads the library (a name such as "libudev.so.1" or a path) into module
// unless module already holds one; true when module is loaded afterwards.
bool LoadModule(ModuleHandle& module, const std::string& fileName);
// The same with explicit dlopen flags.
bool LoadModuleEx(ModuleHandle& module, const std::string& fileName, int flags);
// Frees the library if loaded; module becomes null either way.
void UnloadModule(ModuleHandle& module);
// The address of an exported name, or null when module is null or the name is
// not exported.
void* GetModuleSymbol(ModuleHandle module, const char* symbolName);
// The same, and accu := accu && found: a chain of look-ups sharing one accu
// stays true only while every name was found. The address is returned even
// when accu was already false.
void* GetModuleSymbolEx(ModuleHandle module, const char* symbolName, bool& accu);
// Copies size bytes from (Read) or to (Write) the exported data symbol; true
// when the name was found.
bool ReadModuleData(ModuleHandle module, const char* symbolName, void* buffer, std::size_t size);
bool WriteModuleData(ModuleHandle module, const char* symbolName, const void* buffer, std::size_t size);

// Binds an exported function to a typed pointer. Object and function pointers
// have the same size on every platform that has dlsym.
template <typename Function>
void BindModuleSymbol(ModuleHandle module, const char* symbolName, Function*& slot, bool& accu) {
    static_assert(sizeof(Function*) == sizeof(void*));
    slot = reinterpret_cast<Function*>(GetModuleSymbolEx(module, symbolName, accu));
}

enum class TModuleLoadMethod {
    ltDontResolveDllReferences,  // resolve functions on first call only
    ltLoadAsDataFile,            // keep the library's symbols out of the global scope
    ltAlteredSearchPath,         // no search-path variant on this platform
};

class TModuleLoadMethods {
public:
    TModuleLoadMethods() = default;
    TModuleLoadMethods(std::initializer_list<TModuleLoadMethod> methods);
    bool Contains(TModuleLoadMethod method) const;
    int DlopenFlags() const;

private:
    unsigned FBits = 0;
};

// A library kept open for the loader's lifetime.
class TModuleLoader {
public:
    // The error passed to Error when a name is not exported.
    static constexpr std::uint32_t kElementNotFound = 0x8002802B;

    explicit TModuleLoader(std::string dllName, TModuleLoadMethods loadMethods = {});
    virtual ~TModuleLoader();
    TModuleLoader(const TModuleLoader&) = delete;
    TModuleLoader& operator=(const TModuleLoader&) = delete;

    virtual void Load(TModuleLoadMethods loadMethods);
    virtual void Unload();

    bool Loaded() const { return FHandle != nullptr; }
    const std::string& DLLName() const { return FDLLName; }
    ModuleHandle Handle() const { return FHandle; }

    // Looks the name up unless proc is already set; on failure proc := null
    // and Error(kElementNotFound).
    bool GetProcedure(const char* name, void*& proc);
    bool GetExportedSymbol(const char* name, void* buffer, std::size_t size);
    bool SetExportedSymbol(const char* name, const void* buffer, std::size_t size);

    // Whether the library loads and, for a non-empty procName, exports it.
    static bool IsAvaliable(const std::string& dllName, const std::string& procName);

protected:
    // Called with errno (or kElementNotFound) on a failure; does nothing here.
    virtual void Error(std::uint32_t errorCode);

private:
    ModuleHandle FHandle = nullptr;
    std::string FDLLName;
};

}  // namespace qv8
