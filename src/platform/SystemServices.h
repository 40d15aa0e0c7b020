#pragma once

namespace qv8 {

enum class TPlatformId { VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2 };

// The system version the version-dependent drawing code branches on.
struct TOSVersion {
    TPlatformId Platform = TPlatformId::VER_PLATFORM_WIN32_NT;
    int Major = 0;
    int Minor = 0;
    int Build = 0;
    constexpr bool operator==(const TOSVersion&) const = default;
};

// The answers of the desktop that have no Linux counterpart, each given here
// and nowhere else:
// - there are no visual styles, so every control takes its classic look;
// - the version is NT 6.1 build 7601, a system with the NT-family services
//   (special folders, layered windows) whose visual-style checks all come
//   out false anyway without themes;
// - the beep is the desktop's bell.
// Tests of logic that depends on an answer install another implementation
// with TSystemServicesOverride.
class TSystemServices {
public:
    static constexpr TOSVersion kOSVersion{TPlatformId::VER_PLATFORM_WIN32_NT, 6, 1, 7601};

    virtual ~TSystemServices() = default;
    virtual bool ThemesAvailable() const { return false; }
    virtual bool ThemesEnabled() const { return false; }
    virtual TOSVersion OSVersion() const { return kOSVersion; }
    virtual void Beep() const;
};

// The services in force.
const TSystemServices& SystemServices();

// Shorthands of the classic call sites.
inline const TSystemServices& ThemeServices() { return SystemServices(); }
inline void Beep() { SystemServices().Beep(); }

// Puts services in force for its lifetime, then restores the previous ones.
// Overrides nest.
class TSystemServicesOverride {
public:
    explicit TSystemServicesOverride(const TSystemServices& services);
    ~TSystemServicesOverride();
    TSystemServicesOverride(const TSystemServicesOverride&) = delete;
    TSystemServicesOverride& operator=(const TSystemServicesOverride&) = delete;

private:
    const TSystemServices* FPrevious;
};

}  // namespace qv8
