/*
 * Picks the variant of a shader that fits the pass and the keywords in force, compiles it on first
 * need and makes it current with its uniforms set.
 */
#include "engine/graphics/gl/ProgramSet.h"

#include "base/Error.h"

namespace Engine::Gl {

bool ProgramSet::Use(const std::string& name, int pass, const ShaderValues& values,
                     const PropertyBlock* overrides) {
    if (pass < 0 || pass >= std::ssize(m_Source.passes))
        throw Base::OutOfRangeError("pass");
    EnsureOpen();

    const ShaderValues& globals = ShaderGlobals();
    std::uint32_t keywords = 0;
    for (std::size_t i = 0; i < m_Source.keywords.size(); ++i)
        if (values.HasKeyword(m_Source.keywords[i]) || globals.HasKeyword(m_Source.keywords[i]))
            keywords |= 1u << i;

    // The entry exists before compiling starts, so a constructor that throws leaves it empty.
    // Later calls find it neither new nor filled and answer false.
    const auto [variant, isNew] = m_Variants.try_emplace({pass, keywords});
    std::optional<Program>& program = variant->second;
    if (isNew || (program && program->IsLost()))
        program.emplace(name, m_Source, m_Source.passes[pass], keywords);
    if (program)
        program->Use(std::array<const PropertyBlock*, 3>{overrides, &values, &globals});
    return program.has_value();
}

} // namespace Engine::Gl
