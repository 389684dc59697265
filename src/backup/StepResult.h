#pragma once

#include <QString>

// Outcome of one step of a backup or restore.
struct StepResult
{
    enum class Status { Ok, Cancelled, Failed };

    Status status = Status::Ok;
    QString message;

    bool isOk() const { return status == Status::Ok; }
    static StepResult ok() { return {}; }
    static StepResult cancelled() { return {Status::Cancelled, QString()}; }
    static StepResult failed(const QString &message) { return {Status::Failed, message}; }
};
