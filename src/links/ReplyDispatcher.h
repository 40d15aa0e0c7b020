#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "LevelMeters.h"
#include "protocol/LCmd.h"

namespace qv8 {

class ConnectSequence;
class LinkWatchdog;
class LUnitControl;
class PresetSequencer;

// Where the meter, lamp and input-colour replies are shown.
class MeterDisplay {
public:
    virtual ~MeterDisplay() = default;
    // Meter i (0 microphone, 1 music, 2 to 4 outputs 1 to 3): both level
    // meters of an output, and the hidden read-out label.
    virtual void SetMeter(int index, int position, const std::string& dbText) = 0;
    // Output j's (0 to 2) lamps, and the compressor window's when it edits it.
    virtual void SetCompressorLamp(int output, bool lit) = 0;
    virtual void SetInputColours(const InputSourceColours& colours) = 0;
};

// The rest of what the reply switch reaches.
class ReplyHost {
public:
    virtual ~ReplyHost() = default;
    // A reply from another sender than the device: tmComScan.
    virtual void OnForeignSender() = 0;
    // The scan window's found flag (reply 82 sets it before the identity check).
    virtual void SetScanFound(bool found) = 0;
    // Reply 45 with type 0: the unlock window's verdict.
    virtual void SetUnlockResult(std::uint8_t result) = 0;
    // A frame that went out before a preset file's settling was answered:
    // the step watch starts again.
    virtual void StartStepWatch() = 0;
    // The first meter reply after a preset file was sent: tmPolling on, close
    // the progress window, stop the step watch.
    virtual void PresetFileSettled() = 0;
    // No meter reply came within the step watch after a preset file was
    // sent: as for a failed preset operation, the link is dropped and the
    // user told.
    virtual void PresetFileFailed() = 0;
};

// The main window's reply switch: parses each received frame, drops it
// unless the device (sender 1) sent it, refuses it unless its payload has the
// length its command carries, restarts the link watchdog and hands the reply
// to the handler of its command code. A refused reply is passed to the
// exchanges that may await it, which ask again or fail.
class ReplyDispatcher {
public:
    static constexpr int kPresetFileMark = 12;

    ReplyDispatcher(ConnectSequence& connect, PresetSequencer& presets, LinkWatchdog& watchdog,
                    const LUnitControl& model, MeterDisplay& meters, ReplyHost& host);

    // A frame delivered by a transport (the bytes are valid during the call).
    void OnFrame(const Bytes& frame);
    // The parsed reply (sender in Address()).
    void Dispatch(const LCmd& reply);

    // A preset file's settings were sent, framesOut frames (the file's and
    // those before them) still to be answered: the first meter reply once
    // they all are ends its progress display. The host starts the step watch with the mark, and
    // each of those frames answered starts it again, so a device that takes
    // its time over a whole file is waited for as long as it answers, and
    // given up only once it stops answering the settling. Mark 0 forgets it.
    void SetPresetFileMark(int mark, std::size_t framesOut = 0) {
        FPresetFileMark = mark;
        FPresetFileFramesOut = mark == kPresetFileMark ? framesOut : 0;
    }
    int PresetFileMark() const { return FPresetFileMark; }
    // The step watch ran out: whatever waits on the device fails (a preset
    // file's settling, a preset operation, or the read at connect).
    void OnStepTimeout();

private:
    // Counts one of a preset file's frames out as answered; true when it was one.
    bool TakePresetFileAnswer();
    void OnRefusedReply(std::uint8_t code);
    void OnMeterReply(const Bytes& payload);
    void OnCompressorLampReply(const Bytes& payload);
    std::uint16_t CompressorRatio(int output) const;

    ConnectSequence& FConnect;
    PresetSequencer& FPresets;
    LinkWatchdog& FWatchdog;
    const LUnitControl& FModel;
    MeterDisplay& FMeters;
    ReplyHost& FHost;
    int FPresetFileMark = 0;
    std::size_t FPresetFileFramesOut = 0;
};

}  // namespace qv8
