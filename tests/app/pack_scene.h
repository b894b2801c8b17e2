// tests/app/pack_scene.h -- what the loading jobs leave when they read the whole asset pack: every
// actor, the scenery and the three paths, with their pack's sizes, and no error.
#pragma once
#include <gtest/gtest.h>

#include "actors/actor.h"
#include "app/globals.h"
#include "paths/camera.h"
#include "paths/path_curve.h"
#include "scenery/sky.h"
#include "scenery/terrain.h"
#include "tests/support/report_capture.h"

inline void expectTheSceneOfThePack(const testsupport::ReportCapture& reports) {
    ASSERT_NE(leadActor, nullptr);
    ASSERT_NE(secondActor, nullptr);
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(street2Path, nullptr);
    ASSERT_NE(streetPath, nullptr);
    ASSERT_NE(cameraPath, nullptr);
    EXPECT_GT(leadActor->model.objectCount, 0);
    EXPECT_GT(secondActor->model.objectCount, 0);
    EXPECT_GT(terrain->model.objectCount, 0);
    EXPECT_GT(sky->model.objectCount, 0);
    EXPECT_EQ(street2Path->sampleCount, 250);
    EXPECT_EQ(streetPath->sampleCount, 450);
    EXPECT_EQ(cameraPath->sampleCount, 700);
    EXPECT_GE(street2Path->controlCount, 2);
    EXPECT_GE(streetPath->controlCount, 2);
    EXPECT_GE(cameraPath->controlCount, 2);
    EXPECT_EQ(reports.count("Error"), 0u);
}
