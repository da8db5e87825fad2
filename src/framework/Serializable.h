#pragma once
// Serializable: a state owner that writes and reads its own saved values through a Serializer.

namespace Vellicor {

class Serializer;

class Serializable {
public:
    virtual ~Serializable() = default;

    virtual void Serialize(Serializer& serializer) = 0;
    virtual void Deserialize(Serializer& serializer) = 0;

protected:
    Serializable() = default;
    Serializable(const Serializable&) = default;
    Serializable& operator=(const Serializable&) = default;
};

}  // namespace Vellicor
