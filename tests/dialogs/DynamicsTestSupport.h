/*
 * Looks controls up by name with a cast to the expected type, so that a misspelt name or a wrong
 * type ends the test instead of dereferencing null. The compare helpers take the expected curve or
 * frames from the test and report each differing corner or frame by its index.
 */
#pragma once

// What the gate and compressor window tests share: the whole editor with a
// recorder in place of its send operation, and the windows' controls by name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/WindowSendRecorder.h"
#include "dialogs/DynamicsWindow.h"
#include "dialogs/EditorWindows.h"
#include "dialogs/TransferCurve.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/platform/StdLabel.h"

namespace qv8::test {

class DynamicsWindowTest : public ::testing::Test {
protected:
    template <typename T>
    static T& Get(const DynamicsWindow& window, const char* name) {
        T* control = window.ControlAs<T>(QString::fromLatin1(name));
        // Thrown rather than asserted: the fatal ASSERT macros need a void function, and this one
        // has a reference to return. GoogleTest reports the exception as a failure of the test.
        if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *control;
    }
    static TrackBar& Slider(const DynamicsWindow& window, const char* name) { return Get<TrackBar>(window, name); }
    static QString Text(const DynamicsWindow& window, const char* name) { return Get<ValueBox>(window, name).Text(); }
    static QString Caption(const DynamicsWindow& window, const char* name) {
        return Get<TLabel>(window, name).Caption();
    }
    QString Key(const char* key) const { return main.GetText(QString::fromLatin1(key)); }

    static void ExpectCurve(const TransferCurve& shown, const TransferCurve& expected) {
        for (std::size_t i = 0; i < shown.corners.size(); ++i) {
            EXPECT_NEAR(shown.corners[i].x, expected.corners[i].x, 1e-9) << "corner " << i;
            EXPECT_NEAR(shown.corners[i].y, expected.corners[i].y, 1e-9) << "corner " << i;
        }
        EXPECT_NEAR(shown.marker.x, expected.marker.x, 1e-9) << "marker";
        EXPECT_NEAR(shown.marker.y, expected.marker.y, 1e-9) << "marker";
    }
    // The frames sent, compared by code and payload.
    void ExpectSent(const std::vector<LCmd>& expected) const {
        // A fatal failure leaves only this helper, which keeps the loop from indexing past the
        // shorter list; the calling test goes on.
        ASSERT_EQ(sent.sent.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(sent.sent[i].code, expected[i].Command()) << "frame " << i;
            EXPECT_EQ(sent.sent[i].payload, expected[i].Payload()) << "frame " << i;
        }
    }

    TfmMain main;
    // Both this and the recorder are built on main, so main stays declared first and is destroyed
    // last.
    EditorWindows windows{main};
    WindowSendRecorder sent{main};
};

}  // namespace qv8::test
