#pragma once
#include <QString>
#include <optional>
#include <utility>

// Failures a user can cause (a missing file, a bad value) travel back as values and become one clear
// Japanese message at the form. Programming errors assert instead.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    static Result Failure(QString message) { Result r; r.error_ = std::move(message); return r; }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const QString& error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    QString error_;
};

// A result without a value: empty error text means success.
class Status {
public:
    Status() = default;
    static Status Failure(QString message) { Status s; s.error_ = std::move(message); s.failed_ = true; return s; }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_; }

private:
    QString error_;
    bool failed_ = false;
};
