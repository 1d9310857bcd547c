#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "DataTestWorld.h"
#include "data/MasterDataManager.h"

namespace {

TEST(MasterDataLoad, ShippedTablesAllLoad) {
    DataTestWorld t;
    MasterDataManager* manager = MasterDataManager::instance();
    ASSERT_TRUE(t.RunToEnd(manager->LoadAll()));
    EXPECT_FALSE(manager->isLoading());
    ASSERT_NE(manager->Get<MasterData_Skin>(), nullptr);
}

}  // namespace
