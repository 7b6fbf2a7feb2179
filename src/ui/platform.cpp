/*
 * Defines the virtual destructor that lets a Platform pointer delete its implementation.
 */
#include "ui/platform.hpp"

Platform::~Platform() = default;
