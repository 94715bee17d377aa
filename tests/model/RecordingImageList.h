// An image cache for the tests: hands out keys counting up from 1 with a reference count per
// key, reports a preset aspect, and records the draws and parameter changes it is asked for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/GImageList.h"

class RecordingImageList : public GImageList {
public:
    double aspect = 1.0; // pixel width / pixel height of every picture
    std::map<int32_t, int> references;
    std::vector<std::string> acquiredNames;
    std::vector<int32_t> drawnKeys;
    std::vector<GImageCorners> drawnCorners;
    std::vector<GImageRendering> transforms;

    int32_t Acquire(std::string_view fileName, int32_t, double& outAspect, double, double,
                    const GImageRendering&) override {
        acquiredNames.emplace_back(fileName);
        outAspect = aspect;
        const int32_t key = ++lastKey_;
        references[key] = 1;
        return key;
    }
    void Release(int32_t key) override {
        if (--references[key] == 0)
            references.erase(key);
    }
    void DrawImage(GDevice&, const GImageCorners& corners, int32_t key) override {
        drawnKeys.push_back(key);
        drawnCorners.push_back(corners);
    }
    void SetTransform(int32_t, const GImageRendering& rendering) override { transforms.push_back(rendering); }
    double Aspect(int32_t) const override { return aspect; }

    // References not given back.
    int Outstanding() const {
        int total = 0;
        for (const auto& entry : references)
            total += entry.second;
        return total;
    }

private:
    int32_t lastKey_ = 0;
};
