#pragma once

#include "engine/graphics/gl/Program.h"

namespace Engine::Gl {

/// A shader's source, and those of its variants that have been asked for.
class ProgramSet {
public:
    explicit ProgramSet(std::string_view text) : m_Source(ShaderSource::Parse(text)) {}

    const ShaderSource& Source() const { return m_Source; }

    /// Makes the variant for the keywords in force current, with all its uniforms. One that does not compile
    /// throws the first time and answers false afterwards.
    bool Use(const std::string& name, int pass, const ShaderValues& values, const PropertyBlock* overrides);

    void DropCompiled() { m_Variants.clear(); }

private:
    ShaderSource m_Source;
    std::map<std::pair<int, std::uint32_t>, std::optional<Program>> m_Variants; // By pass and keywords.
};

} // namespace Engine::Gl
