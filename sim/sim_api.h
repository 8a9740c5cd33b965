// Export macro for the simulator's public interface. On Windows the simulator is built as the
// stand-in hook DLL and the driver is used from the test runner, another module.
#pragma once

#if defined(_WIN32)
#if defined(DROVER_SIM_BUILD)
#define SIM_API __declspec(dllexport)
#elif defined(DROVER_SIM_STATIC)
#define SIM_API
#else
#define SIM_API __declspec(dllimport)
#endif
#else
#define SIM_API __attribute__((visibility("default")))
#endif
