#pragma once
#include "framework/AssetBundleLoader.h"
#include "framework/PartBase.h"

class Menu_Policy;

// Start of the program: messages, start-up menus, sounds, the shared resource
// scene and the master data load while the logo shows; on the way out the
// save records load and the policy agreement is asked for.
class Part_Logo : public Kelvo::PartBase {
public:
    const char* typeName() const override { return "Part_Logo"; }

    void Initialize() override;
    Kelvo::Routine Setup(Kelvo::PartArgumentsPtr arguments) override;
    Kelvo::Routine Execute() override;
    Kelvo::Routine OnTerminate() override;

    bool isFinishedLoading() const { return _is_finished_loading; }

private:
    Kelvo::Routine _LoadMessages();
    Kelvo::Routine _LoadStartupMenus();
    Kelvo::Routine _LoadFades(Kelvo::AssetBundleLoader::Ptr loader);
    Kelvo::Routine _LoadResources();
    Kelvo::Routine _LoadSaveData();
    Kelvo::Routine _HoldOnPolicy();
    // The packaged consent screen when it can take the agreement (none, logged, otherwise).
    Menu_Policy* _PackagedPolicyScreen();
    void _ApplyOptions();

    bool _is_finished_loading = false;
};
