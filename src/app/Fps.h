#pragma once

#include <cstdint>

namespace vornel::game {

// Frame-rate counter: averages the frames of each update interval.
class Fps {
public:
    float m_UpdateInterval = 0.5f;
    float m_CurrentFps = 0;
    std::int32_t m_Frames = 0;
    float m_Accumulator = 0;
    float m_TimeLeft = 0;

    void Update(float realDeltaTime);
    float CurrentFps() const { return m_CurrentFps; }
};

}  // namespace vornel::game
