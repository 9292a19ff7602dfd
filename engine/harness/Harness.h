// SPDX-License-Identifier: MIT
#pragma once
// Headless test harness: fixed 1/60 s frames, injected touches and keys, a fresh writable directory, node lookup.

#include "input/Events.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

#include <string>
#include <vector>

namespace ov {

class Harness {
public:
    /// One frame of game time.
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Resets the director, sets the design resolution for a `frame` sized screen and makes a fresh
    /// temporary writable directory.
    explicit Harness(Size frame = {720, 1280});
    /// Drops every scene and removes the temporary directory.
    ~Harness();
    /// Puts every process-wide engine service back as a fresh process has it: the director, file access,
    /// texture, sprite-frame and both font caches, and the audio player (a fresh silent recorder).
    static void resetProcessState();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `n` frames (none while the frame loop is stopped).
    void stepFrames(int n);
    /// Runs as many frames as fit in `seconds` (rounded to the nearest frame).
    void stepSeconds(float seconds);

    /// Touch input in design units (y up); one finger.
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    /// Down and up at the same place, with no frame between.
    void tap(float x, float y);
    /// A key pressed and released.
    void keyPress(KeyCode code);

    /// The temporary writable directory (with a trailing '/').
    const std::string& writableDir() const { return writable_; }
    /// The running scene.
    Scene* scene() const { return Director::instance().getRunningScene(); }

    /// First node with this name in the running scene, depth first, or nullptr.
    Node* findByName(const std::string& name) const;
    /// Every node of type T in the running scene, in drawing order.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        walk(scene(), [&out](Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        });
        return out;
    }
    /// First node of type T in the running scene, or nullptr.
    template <class T>
    T* findFirst() const {
        auto all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }

    /// Visits `root` and its subtree in drawing order.
    template <class F>
    static void walk(Node* root, F&& fn) {
        if (!root) return;
        root->sortChildren();
        fn(root);
        for (Node* c : root->getChildren()) walk(c, fn);
    }

private:
    std::string writable_;
};

}  // namespace ov
