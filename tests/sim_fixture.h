// Test fixture over the scenario driver: every test fails on any contract violation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver.h"

class SimTest : public ::testing::Test {
 protected:
  SimTest() { options.junkHighBits = true; }  // results read only where the rules say

  // The driver, made on first use from `options` (set options before the first call).
  sim::Driver& driver() {
    if (!driver_) driver_.reset(new sim::Driver(options));
    return *driver_;
  }

  // Loads the plug-in and fails the test at once when it cannot be loaded.
  void LoadPlugin() {
    ASSERT_TRUE(driver().Load()) << driver().PluginPath() << ": " << driver().LoadError();
  }

  void TearDown() override {
    if (!driver_) return;
    std::string all;
    for (const std::string& v : driver_->Violations()) all += "\n  " + v;
    EXPECT_TRUE(driver_->Violations().empty()) << "contract violations:" << all;
  }

  sim::DriverOptions options;
  std::unique_ptr<sim::Driver> driver_;
};
