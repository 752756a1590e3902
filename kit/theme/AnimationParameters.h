// CExtAnimationParameters: how a control's state change is animated, as the
// theme answers it (CExtPaintManager::GetAnimationParameters): the number of
// steps and the time of one step. The process-wide default has no steps, so
// the change is drawn at once.
#pragma once

class CExtAnimationClient;

class CExtAnimationParameters
{
public:
    explicit CExtAnimationParameters(int nStepCount = 0, int nStepTime = 0)
        : m_nAnimationStepCount(nStepCount), m_nAnimationStepTime(nStepTime)
    {
    }
    virtual ~CExtAnimationParameters() = default;

    virtual int GetAnimationStepCount() const { return m_nAnimationStepCount; }
    virtual int GetAnimationStepTime() const { return m_nAnimationStepTime; }

    // The process-wide default: 0 steps of 0 milliseconds.
    static const CExtAnimationParameters& GetDefault()
    {
        static const CExtAnimationParameters s_default;
        return s_default;
    }

protected:
    int m_nAnimationStepCount;
    int m_nAnimationStepTime;
};
