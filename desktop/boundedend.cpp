// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/boundedend.h"

#include <thread>
#include <unistd.h>

namespace Desktop {

void endWithin(std::chrono::milliseconds bound)
{
    std::thread([bound] {
        std::this_thread::sleep_for(bound);
        // Nothing of the teardown is run from here: it is what is stuck.
        ::_exit(0);
    }).detach();
}

} // namespace Desktop
