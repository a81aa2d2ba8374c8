#pragma once
#include <cstdint>
#include <random>

// Chance comes in through this interface so that a test can script the draws.
class Random {
public:
    virtual ~Random() = default;
    // Uniform on [0, 1).
    virtual double Next() = 0;
    virtual void Seed(std::uint64_t seed) = 0;
};

class MersenneRandom final : public Random {
public:
    explicit MersenneRandom(std::uint64_t seed = 1) : engine_(seed) {}
    double Next() override { return std::generate_canonical<double, 53>(engine_); }
    void Seed(std::uint64_t seed) override { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};
