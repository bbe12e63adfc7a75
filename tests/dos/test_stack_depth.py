"""The stack bound of the DOS build, on small call graphs in the compiler's
format."""

import os
import tempfile
import unittest

import dos_stack_depth

MAIN = dos_stack_depth.ENTRY


def graph(nodes, edges):
    lines = ['graph: { title: "x.cpp"']
    for name, size in nodes:
        label = f"{name}\\nx.cpp:1:1\\n{size} bytes (static)" if size is not None else name
        lines.append(f'node: {{ title: "{name}" label: "{label}" }}')
    for source, target in edges:
        lines.append(f'edge: {{ sourcename: "{source}" targetname: "{target}" label: "x" }}')
    return "\n".join(lines + ["}"])


class StackBound(unittest.TestCase):
    def need(self, *graphs):
        with tempfile.TemporaryDirectory() as work:
            files = []
            for number, text in enumerate(graphs):
                files.append(os.path.join(work, f"{number}.ci"))
                with open(files[-1], "w") as handle:
                    handle.write(text)
            return dos_stack_depth.stack_need(files)

    def test_deepest_chain_across_files_with_return_addresses(self):
        total, depth, chain = self.need(
            graph([(MAIN, 4), ("Shallow", 50), ("Deep", 100), ("Leaf", None)],
                  [(MAIN, "Shallow"), (MAIN, "Deep"), ("Deep", "Leaf")]),
            graph([("Leaf", 300)], []))
        self.assertEqual(depth, 4 + 4 + 100 + 4 + 300)
        self.assertEqual(chain, [MAIN, "Deep", "Leaf"])
        fixed = dos_stack_depth.SERVICE_CALL + dos_stack_depth.INTERRUPT_ENTRY
        self.assertEqual(total, depth + fixed)  # nothing stands uncalled

    def test_indirect_calls_and_interrupts_reach_the_deepest_uncalled_function(self):
        total, depth, _ = self.need(graph(
            [(MAIN, 10), ("Dispatch", 20), ("Service", 500), ("__indirect_call", None)],
            [(MAIN, "Dispatch"), ("Dispatch", "__indirect_call")]))
        self.assertEqual(depth, 10 + 4 + 20 + 4 + 500)
        fixed = dos_stack_depth.SERVICE_CALL + dos_stack_depth.INTERRUPT_ENTRY
        self.assertEqual(total, depth + fixed + 500)

    def test_a_fatal_end_finishes_from_the_top_of_the_stack(self):
        # The fatal end, however deep, gives up the stack: its finish and the
        # report it calls through a pointer are a chain of their own, and the
        # report is no interrupt service.
        finish, report = dos_stack_depth.FATAL_FINISH, dos_stack_depth.FATAL_REPORT
        total, depth, chain = self.need(graph(
            [(MAIN, 10), ("Deep", 3000), ("FatalIoError", 20), (finish, 8), (report, 900),
             ("__indirect_call", None)],
            [(MAIN, "Deep"), ("Deep", "FatalIoError"), (finish, "__indirect_call"),
             (report, "FatalIoError")]))
        self.assertEqual(depth, 10 + 4 + 3000 + 4 + 20)
        fixed = dos_stack_depth.SERVICE_CALL + dos_stack_depth.INTERRUPT_ENTRY
        self.assertEqual(total, depth + fixed)
        total, depth, chain = self.need(graph(
            [(MAIN, 10), (finish, 8), (report, 4000), ("__indirect_call", None)],
            [(finish, "__indirect_call")]))
        self.assertEqual((depth, chain), (8 + 4 + 4000, [finish, report]))

    def test_recursion_has_no_bound(self):
        with self.assertRaises(SystemExit):
            self.need(graph([(MAIN, 4), ("Again", 8)], [(MAIN, "Again"), ("Again", "Again")]))


if __name__ == "__main__":
    unittest.main()
