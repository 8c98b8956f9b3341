#pragma once
#include "tests/support/TestAccountSet.h"

#include <memory>

// The demo shop as QarvoSetup makes it (master data, the subsystems' demo bills, default
// print templates), on a fresh account set of the test's backend. Made once per test program
// (it takes seconds); the stories of a program share it in order. The demo users 收银员,
// 维修主管 and 店长 have the password `kPassword`.
class DemoShop {
public:
    static constexpr const char* kPassword = "demo-pw";

    DemoShop();
    ~DemoShop();
    TestAccountSet& set() { return *m_set; }
    Database& db() { return m_set->db(); }
    // Logs in as the login dialog does: the user's role and rights hold from here on.
    static void loginAs(const QString& userName);

private:
    std::unique_ptr<TestAccountSet> m_set;
};
