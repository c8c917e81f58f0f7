/*
 * Lets tests check which component callbacks ran and in what order. Recorders given the same
 * Journal append "label:callback" lines to it, so calls from several components end up in one
 * sequence that can be compared or filtered.
 */
#pragma once
// A component that writes every callback it receives into a shared journal.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

struct Journal {
    std::vector<std::string> m_lines;
    void Add(const std::string& in_line) { m_lines.push_back(in_line); }
    // The lines that contain in_filter, in order.
    std::vector<std::string> Only(const std::string& in_filter) const {
        std::vector<std::string> found;
        for (const std::string& line : m_lines) {
            // This is a plain substring match on the whole line, so a filter can match the label
            // as well as the callback: "a" also finds "b:late".
            if (line.find(in_filter) != std::string::npos) found.push_back(line);
        }
        return found;
    }
};

class Recorder : public Component {
public:
    // Not owned: the journal has to outlive the recorder, whose last callbacks still write to it.
    // While it is null, callbacks leave no line.
    Journal* m_journal = nullptr;
    std::string m_label;
    std::function<void(Recorder&)> m_onFrame;  // optional extra work in OnFrame

    void Set(Journal& in_journal, std::string in_label) {
        m_journal = &in_journal;
        m_label = std::move(in_label);
    }

protected:
    void Write(const char* in_callback) {
        if (m_journal != nullptr) m_journal->Add(m_label + ":" + in_callback);
    }
    void OnCreate() override { Write("create"); }
    void OnFirstFrame() override { Write("first"); }
    void OnFrame() override {
        // The line is written before the extra work, so anything that work logs comes after it.
        Write("frame");
        if (m_onFrame) m_onFrame(*this);
    }
    void OnFixedStep() override { Write("fixed"); }
    void OnLateFrame() override { Write("late"); }
    void OnEnabled() override { Write("enabled"); }
    void OnDisabled() override { Write("disabled"); }
    void OnDestroyed() override { Write("destroyed"); }
    void OnAppPause(bool in_paused) override { Write(in_paused ? "pause" : "resume"); }
    void OnAppQuit() override { Write("quit"); }
};

} // namespace engine::testing
