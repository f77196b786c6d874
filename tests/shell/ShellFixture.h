#pragma once

#include "db/Connection.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "host/db/HostDatabase.h"

#include <gtest/gtest.h>

#include <memory>

// An in-memory host database with the demo rows and the library's database name bound to it.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        connection = talvo::hostdb::openMemoryDatabase(true);
        database = std::make_unique<talvo::db::TDatabase>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->setHandle(connection.get());
    }
    void TearDown() override {
        database.reset();
        connection.reset();
    }

    std::unique_ptr<talvo::db::Connection> connection;
    std::unique_ptr<talvo::db::TDatabase> database;
};
