/*
 * Gives model tests a subject whose changes can be observed and a component that records them. A
 * RunModel setter stores the new value and then passes the property's name, the old value and the
 * new one to NotifyObservers; a Watcher bound through Callback keeps a copy of each call. The
 * names used by the setters must stay the same as those registered in DefineProperties.
 */
#pragma once
// A small observable model and an observer component shared by the model tests.

#include "framework/KeyValueChange.h"
#include "framework/TypedKVOModel.h"
#include "platform/object/GameObject.h"

#include <functional>
#include <string>
#include <vector>

class RunModel : public Vellicor::TypedKVOModel<RunModel> {
    LANES_COMPONENT(RunModel)
public:
    // Version has a getter and no setter, and its getter ignores the model, so it is a constant
    // beside the three writable properties.
    static void DefineProperties(Vellicor::PropertyTable<RunModel>& table) {
        table.Add("Score", &RunModel::Score, &RunModel::SetScore)
            .Add("Progress", &RunModel::Progress, &RunModel::SetProgress)
            .Add("Name", &RunModel::Name, &RunModel::SetName)
            .Add("Version", [](const RunModel&) { return Vellicor::KVOValue(std::string("1.0")); });
    }

    int32_t Score() const { return score_; }
    // The field is written before the notification, so an observer that reads Score() back sees
    // the new value. Nothing is compared here: setting 5 over 5 still calls NotifyObservers with 5
    // and 5.
    void SetScore(int32_t value) {
        const int32_t old = score_;
        score_ = value;
        NotifyObservers("Score", old, value);
    }
    float Progress() const { return progress_; }
    void SetProgress(float value) {
        const float old = progress_;
        progress_ = value;
        NotifyObservers("Progress", old, value);
    }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& value) {
        const Vellicor::KVOValue old(name_);
        name_ = value;
        NotifyObservers("Name", old, Vellicor::KVOValue(name_));
    }

private:
    int32_t score_ = 0;
    float progress_ = 0.0f;
    std::string name_;
};

class Watcher : public engine::Component {
    LANES_COMPONENT(Watcher)
public:
    struct Call {
        // An owned copy, because the string_view given to ValueChanged need not outlive the call.
        std::string key;
        engine::GameObject* source = nullptr;
        Vellicor::KVOValue oldValue;
        Vellicor::KVOValue newValue;
    };

    std::vector<Call> calls;
    int count = 0;
    std::function<void()> onCall;  // a side effect run inside the notification

    // The call is recorded before onCall runs, so if the side effect causes another notification,
    // that one is appended after this one.
    void ValueChanged(std::string_view key, engine::GameObject* source, const Vellicor::KVOValue& oldValue,
                      const Vellicor::KVOValue& newValue) {
        calls.push_back({std::string(key), source, oldValue, newValue});
        if (onCall) onCall();
    }
    // Counts only: allocates nothing.
    void Tally(std::string_view, engine::GameObject*, const Vellicor::KVOValue&, const Vellicor::KVOValue&) {
        ++count;
    }

    Vellicor::KeyValueChange Callback() { return Vellicor::KeyValueChange::Bind(this, &Watcher::ValueChanged); }
};
