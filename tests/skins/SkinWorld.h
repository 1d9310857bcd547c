#pragma once
// The loop's test world with the skin screens: the shipped tables, the screens from
// their templates (with the parts they name), the record's default skins open and
// equipped, and the saved record read back from its encrypted file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../loop/LoopWorld.h"
#include "ads/ServiceSettings.h"
#include "data/SaveDataBase.h"
#include "engine/audio/AudioDevice.h"
#include "menus/Menu_SkinList.h"

struct SkinWorld {
    LoopWorld w;

    SkinWorld() {
        engine::AudioDevice::UseNull();
        ads::ServiceSettings::current() = ads::ServiceSettings{};
        w.LoadTables();
        SystemSaveData& r = w.record();
        r = SystemSaveData{};
        r.level = 3;
        r.FindSkin(1).isOpen = true;
        r.FindSkin(11).isOpen = true;
        r.chara_skinId = 1;
        r.pie_skinId = 11;
    }
    ~SkinWorld() { ads::ServiceSettings::current() = ads::ServiceSettings{}; }

    static engine::TemplatePtr ReadTemplate(std::string_view name) {
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/AssetBundles/InApp/Resource/" + std::string(name) +
                         ".template.json");
        if (!in) return nullptr;
        std::stringstream text;
        text << in.rdbuf();
        return engine::Template::Parse(text.str(), std::string(name), &SkinWorld::ReadTemplate);
    }

    // A resource pack whose pools hold one copy each of the named templates (under Resource/).
    Kelvo::ResourcePack* MakePack(const std::vector<std::string>& names) {
        w.world.BeginBatch();
        engine::SceneObject* root = w.world.CreateObject("ResourcePack");
        auto* pack = root->AddComponent<Kelvo::ResourcePack>();
        for (const std::string& name : names) {
            Kelvo::ObjectPool pool;
            pool.template_.ptr = ReadTemplate(name);
            pool.template_.name = pool.template_ ? pool.template_.get()->name() : name;
            pool.parent = root;
            if (pool.template_) {
                engine::SceneObject* copy = pool.template_.get()->Instantiate(w.world, root);
                copy->SetActive(false);
                pool.list.emplace_back(copy);
            }
            pack->_resource_table.push_back(std::move(pool));
        }
        w.world.EndBatch();
        return pack;
    }

    // The record as the encrypted file holds it.
    SystemSaveData Saved() {
        w.Frames(2);
        SystemSaveData saved;
        saved.level = -1;
        w.Run(SaveDataBase::Load<SystemSaveData>(SaveDataHolder::kSystemName,
                                                 [&](SystemSaveData& r) { saved = r; }));
        return saved;
    }
    static bool IsOpen(const SystemSaveData& r, int id) {
        for (const auto& s : r.skinList)
            if (s.id == id) return s.isOpen;
        return false;
    }
};
