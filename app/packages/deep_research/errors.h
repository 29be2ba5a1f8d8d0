#pragma once

// The one failure type of deep research and its cancellation form. Every stage turns other
// failures into warnings or texts but lets a cancellation pass through untouched.

#include "app/platform/errors/errors.h"

namespace tessarin::deep_research {

class DeepResearchException : public errors::AppError {
public:
    using AppError::AppError;
    QString displayText() const override { return message(); }
};

class DeepResearchCancelled : public DeepResearchException {
public:
    DeepResearchCancelled()
        : DeepResearchException(QStringLiteral("Deep research cancelled"))
    {
    }
};

// The text of a failure as warnings and failure lists show it: the message of our own
// errors, and the own text of anything else.
QString errorText(std::exception_ptr const& error);

} // namespace tessarin::deep_research
