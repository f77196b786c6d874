// Precompiled for the test programs: the widgets set and GoogleTest.
#pragma once

#include "widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
