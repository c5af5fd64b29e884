/*
 * Counts frames and elapsed time, and publishes their ratio when the interval runs out: 30 frames
 * in 0.5 seconds give 60.
 */
#include "src/app/Fps.h"

namespace vornel::game {

void Fps::Update(float realDeltaTime) {
    ++m_Frames;
    m_Accumulator += realDeltaTime;
    m_TimeLeft -= realDeltaTime;
    if (m_TimeLeft > 0) return;
    m_CurrentFps = m_Accumulator > 0 ? static_cast<float>(m_Frames) / m_Accumulator : 0;
    m_Frames = 0;
    m_Accumulator = 0;
    // Adding keeps the overshoot: from -0.02 the next interval lasts 0.48 seconds.
    m_TimeLeft += m_UpdateInterval;
}

}  // namespace vornel::game
