#pragma once

// The providers' public API hosts, shared by the presets' default base URLs and the rules that
// recognise a provider from a base URL.

namespace tessarin::models::hosts {

inline constexpr char const* openai = "api.openai.com";
inline constexpr char const* anthropic = "api.anthropic.com";
inline constexpr char const* gemini = "generativelanguage.googleapis.com";
inline constexpr char const* deepseek = "api.deepseek.com";
inline constexpr char const* xai = "api.x.ai";
inline constexpr char const* mistral = "api.mistral.ai";
inline constexpr char const* openrouter = "openrouter.ai";
inline constexpr char const* moonshot = "api.moonshot.ai";
inline constexpr char const* moonshotChina = "api.moonshot.cn";
inline constexpr char const* zai = "api.z.ai";
inline constexpr char const* groq = "api.groq.com";
inline constexpr char const* together = "api.together.xyz";
inline constexpr char const* minimax = "api.minimax.io";
inline constexpr char const* opencode = "opencode.ai";
inline constexpr char const* vercel = "ai-gateway.vercel.sh";
inline constexpr char const* cerebras = "api.cerebras.ai";
inline constexpr char const* fireworks = "api.fireworks.ai";
inline constexpr char const* deepinfra = "api.deepinfra.com";
inline constexpr char const* nebius = "api.tokenfactory.nebius.com";
inline constexpr char const* nebiusStudio = "api.studio.nebius.com";
inline constexpr char const* siliconflow = "api.siliconflow.com";
inline constexpr char const* siliconflowChina = "api.siliconflow.cn";

// Where OpenRouter's attribution header says requests come from.
inline constexpr char const* productWebAddress = "https://tessarin.app";

} // namespace tessarin::models::hosts
