// The SKILL.md texts compiled into the harness. Their frontmatter is what the model's skill
// catalogue and the read tool's builtin addresses rely on; keep the names unchanged.

#include <QString>

namespace tessarin::agent_harness {

QString createGoalSkillText()
{
    return QStringLiteral(R"SKILL(---
name: create-goal
description: "Turn a feature idea into a complete, testable GOAL document (issue body / card text) using the discipline proven on real [GOAL] cards — one-sentence product frame, explicit subject of every capability, exhaustive tiered platform inventory, pinned platform facts, named protocols, sharing/secret design, security threat model, maximal layered test matrix with cross-platform regression guards. Use when the user asks to draft, revise, or audit goal/issue/card TEXT. Not for creating GitHub issues or running gh commands."
argument-hint: "[topic or existing draft]"
---

# Create a GOAL document

A GOAL document states one capability so completely that an engineer who has never spoken
to the author can build it, test it and know when it is done. This skill writes such a
document from an idea, or revises and audits an existing draft. It writes text only: it
never files issues, pushes branches or runs repository commands.

## Workflow

1. **Collect and audit.** Read what the user gave you (the idea, a draft, linked notes,
   the relevant code if it is in the working folder). List what is missing: who acts,
   on which platforms, with which data, under which limits. Ask at most three short
   questions when an answer changes the design; otherwise decide, and record the decision
   as an assumption in the document.
2. **Write from the template.** Fill every section of the template below. A section that
   truly does not apply says so in one sentence and why; it is never silently dropped.
3. **Run the self-audit.** Walk the checklist below against your own text and fix every
   finding before you show the document.
4. **Deliver with open questions.** Present the document, then the open questions and the
   assumptions you made, each with the default you chose.

## Hard rules

1. **Name the subject of every capability.** Never write "it syncs" or "the file is
   shared". Write who or what does it: "the desktop app uploads", "the server rejects",
   "the user picks". A capability without a subject cannot be tested.
2. **Exhaustive, then tiered, capability inventory.** First list every platform and
   surface the feature could touch (desktop, mobile, web, command line, server, browser
   extension, offline mode). Then assign each a tier: must ship, should ship, later, never.
   A platform left out of the list is a question nobody answered.
3. **Pinned platform facts.** Every fact the design depends on (an API limit, a file size
   cap, an operating-system behaviour, a library version) is written down with where it
   comes from, and gets one positive and one negative test.
4. **Named architecture with invariants.** Name the components, the protocols between
   them and their message shapes. State the invariants the design keeps (for example
   "a document is never written partly") and which component enforces each.
5. **Sharing and secrets are sections of their own.** Say who can see what, how access is
   granted and revoked, where every secret lives, how it is rotated, and that it never
   reaches logs, URLs or analytics.
6. **A security section for every reader of outside content.** Every parser of files,
   network answers, user input or model output lists its threats (oversized input, deep
   nesting, path traversal, injection, resource exhaustion) and the limit that stops each.
7. **A maximal, layered test matrix.** Unit tests for each rule, integration tests for
   each protocol, end-to-end tests for each user journey, and regression guards for every
   platform in the inventory. Each row names the layer, the input, the expected result and
   the platforms it runs on.
8. **Document hygiene.** One term per concept, used the same way throughout; numbered
   acceptance criteria; no "etc.", "and so on" or "TBD" outside the open questions; every
   link says what it points to.

## Document template

```markdown
# GOAL: <one-sentence product frame: who gets what, and why it matters>

## Goal
<two to four sentences: the outcome for the user, measurable where possible>

## Why this framing
<the problem, the alternatives considered, and why this scope wins>

## Architecture
<components, protocols, data shapes, invariants and who enforces them>

## Capability surface
| capability | subject | platform | tier | notes |
|---|---|---|---|---|

## Acceptance criteria
1. <observable, testable statement>

## Test plan
### Matrix
| layer | case | input | expected | platforms |
|---|---|---|---|---|
### Edge cases
- <boundary values, failures, concurrency, offline, limits>

## Non-goals
- <what this GOAL deliberately does not do>

## Open questions
- <question> — default if unanswered: <choice>

## References
- <link> — <what it is>
```

## Self-audit checklist

- Does every capability sentence name its subject?
- Is every platform of the inventory tiered, including the ones marked "never"?
- Does every pinned fact have a source and a positive and a negative test?
- Are all components and protocols named, with their invariants?
- Do sharing and secrets have their own sections, with revocation and rotation?
- Does every reader of outside content have a threat list and a limit per threat?
- Does the test matrix cover every layer, every journey and every platform?
- Are the acceptance criteria numbered, observable and free of vague words?
- Is every assumption either answered or listed as an open question with a default?

## Revision ritual

When revising an existing draft:

1. Keep the author's frame and wording where they are correct; change only what the
   audit finds.
2. Mark each change with a one-line reason in your reply (not in the document).
3. Re-run the whole self-audit, not only the sections you touched.
4. Return the full revised document, followed by the list of changes and the remaining
   open questions.
)SKILL");
}

QString jsAppsSkillText()
{
    return QStringLiteral(R"SKILL(---
name: js-apps
description: "How to build small script apps (a manifest file and a script file in an apps folder) that run inside the Apps section of Tessarin. Use when the user asks for a small tool, calculator, tracker or view that should live in the Apps section."
---

# Script apps

## Hard rules

- Never put keys, tokens or model provider endpoints in app code.
- Every model call goes through the host's bridges; an app never talks to a provider.
- Apps use only the app format described here: a manifest file and a script file in the
  apps folder.

## App or card?

Build an app when the user will come back to it; put a card into the chat message when the
result is a one-off answer.

## What the platform is, and is not

An app is a small script that describes a view and reacts to its events. It is not a web
page: there is no document, no network access and no file system beyond what the bridges
offer.

## Quick start

1. Create a folder for the app in the apps folder.
2. Write the manifest file with the app's id, name and entry script.
3. Write the script file: it exports a function that returns the view.
4. Open the Apps section to run it.

## The manifest and script files

The manifest names the app, its version and its script. The script is plain JavaScript
without modules from outside the app folder.

## The script interface and the host bridge

The script receives a host object: its state store, its event handlers and the bridges
for model calls and storage. Keep state in the store so the view can be rebuilt at any time.

## View nodes

Views are trees of nodes (columns, rows, text, buttons, inputs, lists), each with a few key
properties such as its text, its value and its event handler names.

## Example: a counter

A counter keeps a number in the store, shows it as text and offers two buttons whose
handlers add or subtract one and ask for a new view.

## Debugging and testing

Log to the app's console, reload the app after every change, and test each event handler
with the smallest state that shows its behaviour.

## Demo apps and tips

Study the demo apps before writing a new one, keep apps small, and tell the user which
folder you wrote to.
)SKILL");
}

QString selfSettingsSkillText()
{
    return QStringLiteral(R"SKILL(---
name: self-settings
description: "How to reconfigure the Tessarin assistant itself by editing the YAML configuration that its settings commands write."
when_to_use: "Use when the user asks to change how the assistant behaves: its provider, models, tools, MCP servers, redaction, approval or appearance."
argument-hint: "[what to change]"
allowed-tools:
  - read
  - write
  - edit
  - ls
  - bash
  - config
user-invocable: true
disable-model-invocation: false
---

# Reconfiguring the assistant

## Hard rules

- Never invent keys: change only keys that the configuration already has or that this
  guide names.
- Verify after every edit: read the file back and check that the setting took effect.

## Configuration layout and precedence

Settings are layered: built-in defaults, then the user's configuration, then the settings
a chat or workspace sets for itself. A later layer wins for the keys it names.

## Workflow

1. Read the current configuration.
2. Make the smallest edit that does what the user asked.
3. Verify it, then tell the user what changed and how to undo it.

## The config tool

Prefer the config tool where it is offered: it validates keys and values before it writes.

## Verification

Read the configuration back and, where a settings command shows the effective value,
compare it with what you wrote.

## Settings commands and their keys

Each settings command writes one area of the configuration; edit that area's keys only.

## Areas

- Provider and keys: the provider choice; keys live in the secret store, never in files.
- Models and roles: which model serves which role.
- Provider queue: how requests wait and retry.
- Memory: what the assistant remembers between chats.
- Tool availability: which tools the assistant may use.
- MCP servers: the configured servers and their transports.
- Redaction: the `RedactionConfig` keys that decide which secret-shaped values in shell
  commands are masked before they are shown or stored.
- Compaction: when long conversations are summarised.
- Skills access: which skills the model may invoke.
- Approval: which tool tiers need the user's approval.
- Power, subagent heartbeat and mode: how long-running work is paced.
- Theme, prompts and the settings hub: appearance and the system prompt additions.
- Example invocations, output and spilling of tool results: how results are shown and
  when large results go to files.
- Retention of sessions, project context budget, store links and auto update.
)SKILL");
}

} // namespace tessarin::agent_harness
