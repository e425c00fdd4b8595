// The fixture of every contract test: a fresh platform before, no forms left after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "support/plain_form.h"
#include "support/resource_bytes.h"
#include "support/world.h"

namespace contract {

class ContractTest : public ::testing::Test {
protected:
    void SetUp() override { FreshPlatform(); }
    void TearDown() override { Application->DestroyForms(); }

    /// The bytes of a resource of the test program, or empty when it cannot be found.
    static std::vector<std::uint8_t> Load(const char* name, const char* type = "JPEG") {
        return ResourceBytes(HInstance, name, type);
    }

    /// A stream holding the bytes, its position at the start.
    static std::unique_ptr<TMemoryStream> StreamOf(const std::vector<std::uint8_t>& bytes) {
        auto stream = std::make_unique<TMemoryStream>();
        stream->SetSize(static_cast<std::int64_t>(bytes.size()));
        stream->Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        stream->Seek(0, TSeekOrigin::soBeginning);
        return stream;
    }

    /// A form made by the application (the first one made is the main form).
    template <class F>
    F* MakeForm() {
        F* form = nullptr;
        Application->CreateForm(form);
        return form;
    }
};

}  // namespace contract
